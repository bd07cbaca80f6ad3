#include "tools-app/controls/file_list/range_status.h"

#include "base/scope_exit.h"
#include "base/text/unicode.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/item_walks.h"
#include "ui/translation.h"

namespace {

bool AskPassword(WStringView path, bool refused, WString* password) {
  const std::optional<std::wstring> answer = App_AskPassword(path, refused);
  if (answer) *password = *answer;
  return answer.has_value();
}

}  // namespace

std::wstring Ui_FormatRangeStatus(const CPageRangeList& ranges) {
  if (ranges.GetKind() != PageRangeKind::kExactly) {
    return Ui_Translate(Tool_GetPageRangeKindText(ranges.GetKind())) +
           Ui_Format(L" (%d total)", ranges.GetPageCount());
  }
  const std::wstring text = ranges.Format();
  return (text.empty() ? Ui_Translate(L"None") : text) +
         Ui_Format(L" (%d of %d)", ranges.CountPages(), ranges.GetPageCount());
}

bool Ui_HasKnownPages(CItemNode* item) {
  if (const CDocumentItem* document = Ui_GetDocumentItem(item, false))
    return document->probe_flags & kProbeRead;
  const CInputFileItem* file = Ui_GetInputFileItem(item, false);
  return file && !file->HasFlag(kItemFailed) && file->GetPageCount() != 0;
}

void Ui_ReadImageFile(CInputFileItem& file) {
  if (file.GetPageCount() == 0 && file.Open()) file.Close();
}

bool Ui_ReadDocument(CDocumentItem& document) {
  // The question serves messages, which may ask for further documents or remove this one.
  static bool reading = false;
  if (std::exchange(reading, true)) return false;
  const CScopeExit done([] { reading = false; });
  const ItemPtr kept = document.shared_from_this();
  document.QueryDocumentInfo(AskPassword, false);
  return true;
}

bool Ui_ComputeRangeStatus(CItemNode* item, FileContent content) {
  bool forbidden = false;
  if (content == FileContent::kImages) {
    if (CInputFileItem* file = Ui_GetInputFileItem(item, true)) Ui_ReadImageFile(*file);
  } else if (CDocumentItem* document = Ui_GetDocumentItem(item, true)) {
    if (document->probe_flags == 0 && !Ui_ReadDocument(*document)) return false;
    forbidden = document->probe_flags & kProbeNeedsPassword;
  }
  if (CPageRangeList* ranges = Ui_GetItemPageRanges(item)) {
    ranges->SetText(Ui_HasKnownPages(item) ? Ui_FormatRangeStatus(*ranges)
                                           : Ui_Translate(forbidden ? L"Forbidden" : L"Invalid"));
  }
  return true;
}
