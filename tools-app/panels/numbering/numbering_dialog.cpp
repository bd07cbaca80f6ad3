#include "tools-app/panels/numbering/numbering_dialog.h"

#include "base/checked_math.h"
#include "tools-app/model/text/name_macros.h"
#include "ui/translation.h"

void CNumberingDialog::BindPagePreview() {
  const int count = draft_.pages.Count();
  fields_.Int(IDC_LIVE_PAGE, &draft_.page_number, 1, std::max(count, 1));
  EnableRange(IDC_LIVE_PAGE, IDC_LIVE_PAGE, count > 0);
  if (count > 0)
    Item(IDC_LIVE_PAGE_LABEL).SetText(Ui_Format(L"Preview for Page(%d total):", count));
  layout_.Subclass(Item(IDC_LIVE_PREVIEW));
  draft_.pages.ShowContent(layout_);
}

void CNumberingDialog::RefreshPreview() {
  constexpr int kSamplePageCount = 999;
  const int index = draft_.page_number - 1;
  CNameMacros macros(kMacrosForNumbering);
  macros.SetPageNumber(ClampCast<int32_t>(int64_t{index} + numbering_.start_at));
  macros.SetPageCount(draft_.pages.Count() > 0 ? draft_.pages.Count() : kSamplePageCount);
  numbering_.display_text = macros.Expand(numbering_.text);
  Item(IDC_LIVE_PAGE_SIZE).SetText(draft_.pages.SizeText(index, Ui_GetLengthUnit(draft_.unit)));
  layout_.SetPage(draft_.pages.Page(index));
  layout_.SetNumbering(numbering_);
}
