#include "tools-app/controls/info_pane/item_properties.h"

#include <algorithm>
#include <bit>

#include "base/io/file_stream.h"
#include "base/text/string_util.h"
#include "tools-app/controls/file_list/file_type_cache.h"
#include "tools-app/controls/info_pane/page_preview.h"
#include "tools-app/controls/prompts/file_texts.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_link.h"
#include "tools-app/model/items/mapped_file_node.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/records/image_extraction_settings.h"
#include "ui/translation.h"

namespace {

using Rows = std::vector<PropertyRow>;

constexpr size_t kHeaderWindow = 1024;

PropertyRow StatusRow(CItemNode& item, const PagePreview* page) {
  const auto* document = item.As<CDocumentItem>();
  const uint32_t probe = document ? document->probe_flags : 0;
  if (item.HasFlag(kItemAwaitsPassword) || (probe & kProbeNeedsPassword)) {
    return {L"Status", Ui_Translate(L"Forbidden"), RGB(128, 0, 0)};
  }
  if (item.HasFlag(kItemFailed) || (probe & kProbeFailed) || (page && !page->picture)) {
    return {L"Status", Ui_Translate(L"Invalid"), RGB(255, 0, 0)};
  }
  return {L"Status", Ui_Translate(L"Available"), RGB(0, 128, 0)};
}

Rows FileRows(const CPathInfo& file) {
  const auto time = [](int64_t value) {
    return App_FormatFileTime(std::bit_cast<FILETIME>(value));
  };
  return {
      {L"Type",
       CFileTypeCache::Instance().Lookup(file.GetOrMain(PathRole::kShown).Extension()).type_name},
      {L"Size", App_FormatFileSize(file.size)},
      {L"Modified", time(file.write_time)},
      {L"Created", time(file.creation_time)},
      {L"Accessed", time(file.access_time)},
      {L"Attributes", file.AttributeLetters()}};
}

// The engine reports no version later than the last that it writes, so the header counts too.
std::wstring VersionText(const WString& path, int32_t version) {
  constexpr std::string_view kSignature = "%PDF-";
  Bytes head(kHeaderWindow);
  if (CFileStream file; !file.OpenForReading(path).Failed()) file.ReadSome(head);
  const std::string_view text = AsText(head);
  if (const size_t at = text.find(kSignature); at != text.npos) {
    const std::string_view digits = text.substr(at + kSignature.size(), 3);
    if (digits.size() == 3 && Str_IsDigit(digits[0]) && Str_IsDigit(digits[2])) {
      version = std::max(version, (digits[0] - '0') << 4 | (digits[2] - '0'));
    }
  }
  return Str_Format(L"%d.%d", version >> 4, version & 0xF);
}

Rows DocumentRows(CDocumentItem& document) {
  if (!document.options_as_read || !(document.probe_flags & kProbeRead)) return {};
  const CDocumentOptions& options = *document.options_as_read;
  return {{L"Pages Count", std::to_wstring(Tool_GetPageList(document).GetPageCount())},
          {L"Version", VersionText(document.path.Path(), options.general.version)},
          {L"Title", options.info.title},
          {L"Author", options.info.author},
          {L"Subject", options.info.subject},
          {L"Creator", options.info.creator},
          {L"Producer", options.info.producer},
          {L"Encrypted", Ui_Translate(options.security.use ? L"Yes" : L"No")}};
}

std::wstring FormatProperty(const CImagePage* page, const CodecOptionDesc& option) {
  if (double real; Err_Succeeded(IQV_GetPageDouble(page, option.id, &real)))
    return Str_Format(L"%.3f", real);
  if (int32_t number; Err_Succeeded(IQV_GetPageInt(page, option.id, &number))) {
    const auto named = std::ranges::find(option.values, number, &CodecOptionValue::value);
    return named == option.values.end() || named->name.empty() ? std::to_wstring(number)
                                                               : Ui_Translate(named->name);
  }
  WString text;
  IQV_GetPageString(page, option.id, &text);
  return text;
}

void AddCodecRows(const CImagePage* page, Rows& rows) {
  int32_t format = 0;
  uint32_t count = 0;
  if (Err_Failed(IQV_GetPageInt(page, kPropFormat, &format))) return;
  const auto options =
      IQV_GetCodecOptions(App_FindCodecIndex(format), CodecOptionKind::kPageProperties);
  IQV_GetPagePropertyCount(page, &count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key = 0;
    ImgPropertyType type;
    IQV_GetPagePropertyAt(page, i, &key, &type);
    const auto option = std::ranges::find(options, key, &CodecOptionDesc::id);
    if (option == options.end() || option->name.empty()) continue;
    rows.push_back({std::wstring(option->name), FormatProperty(page, *option)});
  }
}

Rows ImageRows(const CInputFileItem& file, const PagePreview& page) {
  Rows rows = {{L"Dimensions", Str_Format(L"%dx%d", page.width, page.height)},
               {L"Pages Count", std::to_wstring(file.GetPageCount())}};
  if (file.GetPageCount() > 1) rows.push_back({L"Page", std::to_wstring(page.index + 1)});
  AddCodecRows(page.picture.get(), rows);
  return rows;
}

}  // namespace

CItemNode* Ui_GetDescribedItem(CItemNode* item) {
  item = Tool_ResolveLink(item);
  if (item && item->As<CPageNode>()) return item->GetOwner();
  return item && item->As<CMappedFileNode>() && item->GetChildCount() != 0 ? item->GetChild(0)
                                                                           : item;
}

ItemProperties ItemProperties::Of(CItemNode* item, const PagePreview* page) {
  item = Ui_GetDescribedItem(item);
  if (!item || !item->GetPathInfo()) return {};
  ItemProperties properties = {
      item->As<CMappedFileNode>() ? L"File Properties" : L"Object Properties",
      FileRows(*item->GetPathInfo())};
  properties.common.push_back(StatusRow(*item, page));
  if (auto* document = item->As<CDocumentItem>()) {
    properties.title = L"Document Properties";
    properties.specific = DocumentRows(*document);
  } else if (const auto* file = item->As<CInputFileItem>()) {
    properties.title = L"Image Properties";
    if (page && page->picture) properties.specific = ImageRows(*file, *page);
  }
  return properties;
}
