#include "tools-app/model/items/input_file_item.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "base/win/private_temp_folder.h"

namespace {

constexpr int32_t kNoFormat = -1;

int32_t KeyOf(const ItemPtr& item) { return item->As<CInputFileItem>()->key; }

auto FindPlace(const CItemArray& list, int32_t key) {
  return std::partition_point(list.begin(), list.end(),
                              [&](const ItemPtr& item) { return KeyOf(item) < key; });
}

}  // namespace

CInputFileItem::CInputFileItem(WStringView file, bool query)
    : CItemNode(kKind), pages_(nullptr, this) {
  path.SetPath(file, query);
}

void CInputFileItem::Clear() {
  Close();
  source_hold_.reset();
  pages_.DeleteAll();
  RemoveAllChildren();
  DeleteTemporaryFile();
  ClearFlags(~kItemKeptOnReset);
}

bool CInputFileItem::Open(WStringView file, bool force, const ProgressCallback& progress) {
  if (!HasFlag(kItemFromFile) && !pages_.empty()) return true;
  const bool other_file = !file.empty() && Path_Key(file) != Path_Key(path.Path());
  if (other_file) {
    DeleteTemporaryFile();
    source_hold_.reset();
  }
  if (!file.empty()) path.SetPath(file, true);
  if (other_file || force) {
    Close();
    for (const ItemPtr& page : pages_) page->Clear();
    ClearFlags(kItemFailed | kItemEdited);
    content_edited.reset();
  }
  if (image_ || HasFlag(kItemFailed)) return image_ != nullptr;

  if (!source_hold_ && !path.Path().empty())
    source_hold_ = std::make_unique<CSourceFile::Hold>(path.Path());
  result_ = IQV_CreateImage(&image_);
  SetProgress(progress);
  if (Err_Succeeded(result_)) result_ = IQV_OpenImageFile(image_.get(), path.Path());
  SetProgress({});
  SetFlags(kItemFromFile);
  if (Err_Succeeded(result_)) {
    if (const ErrCode listed = ListPages(); Err_Failed(listed)) result_ = listed;
  }
  ClearFlags(kItemStopped);
  if (Err_Succeeded(result_)) return true;
  Close();
  SetFlags(Err_IsCancelled(result_) ? kItemStopped : kItemFailed);
  return false;
}

bool CInputFileItem::Reopen() {
  if (HasFlag(kItemFromFile) && (HasFlag(kItemFailed) || !path.HoldsAsRead())) {
    Close();
    ClearFlags(kItemFailed);
    // What the file holds now is read afresh, and later readings are compared with that.
    CSourceFile::Forget(path.Path());
    path.QueryFile(path.Path());
  }
  return Open();
}

void CInputFileItem::Close() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    CImagePageItem* page = GetPageItem(i);
    // What exists only in memory moves to its page item.
    if (!HasFlag(kItemFromFile) && page->page_) page->MakePrivateCopy();
    page->page_ = nullptr;
    if (!page->private_page_) page->ClearFlags(kItemLoaded);
  }
  image_.reset();
  ClearFlags(kItemOpen);
}

bool CInputFileItem::AttachImage(ImagePtr image, bool park_in_file) {
  Clear();
  if (!image) return false;
  image_ = std::move(image);
  result_ = ListPages();
  if (Err_Failed(result_)) {
    Close();
    SetFlags(kItemFailed);
    return false;
  }
  // When the file cannot be written, the pictures stay in memory.
  if (!park_in_file || Err_Failed(ParkInFile())) path.StampAsNew();
  return true;
}

bool CInputFileItem::AttachImage(ImagePagePtr page, bool park_in_file) {
  ImagePtr image;
  return page && Err_Succeeded(IQV_CreateImage(&image)) &&
         Err_Succeeded(IQV_InsertPage(image.get(), 0, std::move(page))) &&
         AttachImage(std::move(image), park_in_file);
}

ErrCode CInputFileItem::SaveAs(WStringView file) {
  const WString target(file.empty() ? path.Path() : file);
  if (pages_.empty() && !Open()) return result_;
  ImagePtr image;
  RETURN_IF_FAILED(IQV_CreateImage(&image));
  for (CImagePageItem* item : pages_.All<CImagePageItem>()) {
    ImagePagePtr page = item->HandOut();
    if (!page) return item->GetResult();
    RETURN_IF_FAILED(IQV_InsertPage(image.get(), kImgAppend, std::move(page)));
  }
  if (HasFlag(kItemFromFile) && Path_SameFile(target, path.Path())) Close();
  return IQV_SaveImageToFile(image.get(), target);
}

void CInputFileItem::SetProgress(ProgressCallback callback) {
  IQV_SetImageProgress(image_.get(), std::move(callback));
}

ErrCode CInputFileItem::ListPages() {
  int32_t count = 0;
  RETURN_IF_FAILED(IQV_GetPageCount(image_.get(), &count));
  if (count == 0) return kErrImgPageNumber;
  while (std::ssize(pages_) > count) {
    pages_[pages_.size() - 1]->Clear();
    pages_.DeleteAt(pages_.size() - 1);
  }
  for (int32_t i = 0; i < count; ++i) {
    CImagePageItem* item =
        i < std::ssize(pages_) ? GetPageItem(i) : pages_.AddNew<CImagePageItem>(this, i);
    if (HasFlag(kItemFromFile)) item->SetFlags(kItemFromFile);
    if (item->GetPage()) continue;
    // What went wrong with the file before says nothing of it now.
    item->ClearFlags(kItemFailed | kItemStopped);
    item->result_ = kOk;
    item->ReleasePreview();
    // A page that cannot be described keeps the codec's reason for its size of nothing.
    if (const ErrCode peeked = IQV_PeekPage(image_.get(), i, &item->page_); Err_Failed(peeked)) {
      item->result_ = peeked;
    } else {
      item->ReadPixelSize();
    }
  }
  SetFlags(kItemOpen);
  return kOk;
}

ErrCode CInputFileItem::ParkInFile() {
  const std::vector<CImagePageItem*> pages = pages_.All<CImagePageItem>();
  for (CImagePageItem* item : pages) {
    int32_t format = kNoFormat;
    IQV_GetPageInt(item->GetPage(), kPropFormat, &format);
    if (format != kNoFormat) continue;
    // PNG would keep only the first of several pages.
    IQV_SetPageInt(item->GetPage(), kPropFormat, pages.size() == 1 ? kFormatPng : kFormatTiff);
    IQV_SetPageInt(item->GetPage(), kPropImageType,
                   static_cast<int32_t>(CodecImageType::kAutomatic));
  }
  WString file;
  RETURN_IF_FAILED(File_CreateTemp(W("img"), CPrivateTempFolder::Path(), &file));
  if (const ErrCode result = IQV_SaveImageToFile(image_.get(), file); Err_Failed(result)) {
    File_Delete(file);
    return result;
  }
  path.SetPath(file, true);
  SetFlags(kItemFromFile | kItemTemporary);
  for (CImagePageItem* item : pages) item->SetFlags(kItemFromFile);
  Close();
  return kOk;
}

void CInputFileItem::DeleteTemporaryFile() {
  if (!HasFlag(kItemTemporary)) return;
  Close();
  File_Delete(path.Path());
  ClearFlags(kItemTemporary);
}

CInputFileItem* CKeyedRecordList::Find(const CItemArray& list, int32_t key) {
  const auto place = FindPlace(list, key);
  return place != list.end() && KeyOf(*place) == key ? (*place)->As<CInputFileItem>() : nullptr;
}

CInputFileItem* CKeyedRecordList::AddNew(CItemArray& list, int32_t key) {
  if (Find(list, key)) return nullptr;
  const auto item = std::make_shared<CInputFileItem>();
  item->key = key;
  list.InsertAt(FindPlace(list, key) - list.begin(), item);
  return item.get();
}
