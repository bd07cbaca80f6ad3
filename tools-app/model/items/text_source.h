#pragma once

#include "base/error.h"
#include "tools-app/model/items/item_node.h"
#include "tools-app/model/items/path_info.h"
#include "tools-app/model/records/text_settings.h"

// Deletes its file when the last holder lets go.
class CTemporaryFile {
 public:
  explicit CTemporaryFile(WString path) : path_(std::move(path)) {}
  CTemporaryFile(const CTemporaryFile&) = delete;
  CTemporaryFile& operator=(const CTemporaryFile&) = delete;
  ~CTemporaryFile();

  const WString& Path() const { return path_; }

 private:
  WString path_;
};

// A block of text that pages place through links: held in memory, or a range of a UTF-16 file that
// is in memory only while the block is in use.
class CTextSource final : public CItemNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kText;

  CTextSource() : CItemNode(kKind) {}

  void SetText(WStringView text);
  // `start` counts bytes and `length` characters.
  void SetFileRange(WStringView file, uint64_t start, size_t length);
  void SetFileRange(std::shared_ptr<CTemporaryFile> file, uint64_t start, size_t length);

  // Loads a file range when needed. The text lasts until the last use is released. A failure must
  // fail the document: it would lack the block.
  ErrCode GetText(WStringView* text);

  CPathInfo* GetPathInfo() override { return &path; }
  uint32_t ReleaseUse(bool all) override;

  CPathInfo path;
  CTextStyle style;
  // Of its box, in points.
  double width = 0;
  double height = 0;

 private:
  void OnClear() override;

  WString text_;
  uint64_t start_ = 0;
  size_t length_ = 0;
  std::shared_ptr<CTemporaryFile> temporary_;
};
