#include "tools-app/model/items/text_source.h"

#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "base/text/unicode.h"

CTemporaryFile::~CTemporaryFile() { File_Delete(path_); }

void CTextSource::SetText(WStringView text) {
  WString copy(text);
  OnClear();
  text_ = std::move(copy);
}

void CTextSource::SetFileRange(WStringView file, uint64_t start, size_t length) {
  path.SetPath(file);
  OnClear();
  start_ = start;
  length_ = length;
  SetFlags(kItemFromFile);
}

void CTextSource::SetFileRange(std::shared_ptr<CTemporaryFile> file, uint64_t start,
                               size_t length) {
  SetFileRange(file->Path(), start, length);
  temporary_ = std::move(file);
}

ErrCode CTextSource::GetText(WStringView* text) {
  *text = {};
  if (HasFlag(kItemFromFile) && text_.size() != length_) {
    CFileStream file;
    RETURN_IF_FAILED(file.Open(path.Path(), FileDisposition::kOpenExisting, StreamAccess::kRead));
    Bytes bytes;
    RETURN_IF_FAILED(Strm_ReadRange(file, static_cast<int64_t>(start_),
                                    static_cast<int64_t>(length_ * sizeof(WChar)), &bytes));
    text_ = Str_FromUtf16Bytes(bytes, ByteOrder::kLittle);
  }
  *text = text_;
  return kOk;
}

uint32_t CTextSource::ReleaseUse(bool all) {
  const uint32_t uses = CItemNode::ReleaseUse(all);
  if (uses == 0 && HasFlag(kItemFromFile)) WString().swap(text_);
  return uses;
}

void CTextSource::OnClear() {
  text_.clear();
  start_ = length_ = 0;
  temporary_.reset();
  ClearFlags(~kItemKeptOnReset);
}
