#include "tools-app/panels/live/live_dialog.h"

#include "tools-app/controls/file_list/page_range_dialog.h"

#include "tools-app/panels/macro_menu.h"
#include "tools-app/panels/option_panel.h"

namespace {

constexpr UINT_PTR kPreviewTimer = 258;
constexpr UINT kPreviewDelay = 250;
constexpr int kTabWidth = 120;

}  // namespace

void CLiveDialog::RecordChanged() { Defer(kPreviewTimer, kPreviewDelay); }

void CLivePage::RecordChanged() { Ui_Notify(*this, kPanelRecordEdited, NotifyPhase::kAfter); }

void CLiveDialog::OnTimer(UINT_PTR id) {
  if (id == kPreviewTimer) RefreshPreview();
}

void CLiveDialog::OnEdited(int id) {
  const CComboBox apply_to = Combo(IDC_LIVE_APPLY_TO);
  constexpr auto kExactly = static_cast<LPARAM>(PageRangeKind::kExactly);
  if (id == IDC_LIVE_RANGES) apply_to.SelectData(kExactly);
  if (id == IDC_LIVE_APPLY_TO && apply_to.SelectedData() != kExactly) {
    const CScopedQuietEdits quiet;
    Item(IDC_LIVE_RANGES).SetText(L"");
  }
  fields_.Collect();
  if (id == IDC_LIVE_UNITS && unit_index_) {
    fields_.SetUnit(*unit_index_);
    ShowFields();
  }
  RecordChanged();
}

bool CLiveDialog::OnCommand(int id, int code) {
  if (id == IDC_LIVE_COLOR) return false;  // for the picker itself
  // Pages typed as no page, such as "1.5", are named as the options file names them, rather than
  // taken as others; the dialog stays open for them to be corrected.
  if (id == IDOK && ranges_kind_) {
    fields_.Collect();
    if (*ranges_kind_ == PageRangeKind::kExactly &&
        Ui_RefuseUnusableRanges(Item(IDC_LIVE_RANGES).Text(), kUnknownPageCount))
      return true;
  }
  if (id == IDC_LIVE_MACROS) {
    Ui_OnMacroButton(Button(id), code, Item(IDC_LIVE_TEXT), macros_);
    return true;
  }
  // An editable list reports a choice before its text follows.
  if (const CComboBox list = Combo(id); code == CBN_SELCHANGE && list.IsOfClass(WC_COMBOBOXW)) {
    list.Select(list.Selection());
  }
  return CBoundDialog::OnCommand(id, code);
}

MessageResult CLiveDialog::OnNotify(NMHDR& header) {
  if (header.code == CPK_ACCEPTED) {
    OnEdited(IDC_LIVE_COLOR);
  } else if (UiNotify::Match(header, kPanelRecordEdited)) {
    RecordChanged();
  } else {
    return CBoundDialog::OnNotify(header);
  }
  return 0;
}

void CLiveDialog::BindColor(BoundInt color) {
  picker_.Attach(Item(IDC_LIVE_COLOR));
  fields_.Custom([=, this] { picker_.SetColor(color.get()); },
                 [this] { return std::to_wstring(picker_.GetColor()); },
                 [=, this] {
                   color.set(picker_.GetShownColor());
                   return true;
                 });
}

void CLiveDialog::BindUnits(int* index) {
  std::vector<std::wstring_view> names;
  for (const LengthUnit& unit : kLengthUnits) names.push_back(unit.name);
  fields_.IndexChoice(IDC_LIVE_UNITS, index, names);
  fields_.SetUnit(*index);
  unit_index_ = index;
}

void CLiveDialog::BindPageRanges(PageRangeKind* kind, WString* text) {
  using enum PageRangeKind;
  std::vector<ChoiceRow> rows;
  for (const auto row : {kAll, kFirst, kLast, kOdd, kEven}) {
    rows.emplace_back(Tool_GetPageRangeKindText(row), row);
  }
  rows.emplace_back(L"Page Range(s)", kExactly);
  fields_.Choice(IDC_LIVE_APPLY_TO, kind, std::move(rows));
  fields_.Text(IDC_LIVE_RANGES, text);
  ranges_kind_ = kind;
}

void CLiveDialog::BindMacros(uint32_t allowed) {
  Button(IDC_LIVE_MACROS).ShowDropPart();
  macros_ = allowed;
}

void CLiveDialog::CreateTabs(CTabStrip& tabs) {
  tabs.CreateInPlaceOf(Item(IDC_LIVE_TABS), kChildStyle | WS_TABSTOP);
  tabs.SetTabSize(kTabWidth);
}
