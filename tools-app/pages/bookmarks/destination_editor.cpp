#include "tools-app/pages/bookmarks/destination_editor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/checked_math.h"
#include "resources/pdfkorrin3/bookmarks.h"
#include "tools-app/panels/binding/bound_dialog.h"
#include "tools-app/settings/refused_field_texts.h"
#include "tools-app/settings/setting_rule.h"
#include "ui/fields.h"
#include "ui/translation.h"

namespace {

constexpr int kWebLinkAction = 1;
constexpr int kLargestSpin = 9000;

struct Field {
  ViewValue value;
  int label;
  int edit;
  int spin;
};

constexpr Field kCoordinateFields[] = {
    {kViewLeft, IDC_DESTINATION_LEFT_LABEL, IDC_DESTINATION_LEFT, IDC_DESTINATION_LEFT_SPIN},
    {kViewTop, IDC_DESTINATION_TOP_LABEL, IDC_DESTINATION_TOP, IDC_DESTINATION_TOP_SPIN},
    {kViewRight, IDC_DESTINATION_RIGHT_LABEL, IDC_DESTINATION_RIGHT, IDC_DESTINATION_RIGHT_SPIN},
    {kViewBottom, IDC_DESTINATION_BOTTOM_LABEL, IDC_DESTINATION_BOTTOM,
     IDC_DESTINATION_BOTTOM_SPIN},
};

int32_t CountPages(CDocumentItem& document) {
  return ClampCast<int32_t>(Tool_GetPageList(document).GetPageCount());
}

}  // namespace

CDestinationEditor::~CDestinationEditor() { App_GetRefusedFieldTexts().ForgetAll(this); }

CDestinationEditor::CDestinationEditor(CDocumentItem& document, BookmarkDestination destination,
                                       bool every_page)
    : CAppDialog(IDD_BOOKMARK_DESTINATION),
      document_(document),
      destination_(std::move(destination)),
      every_page_(every_page),
      may_preset_(destination_.type == static_cast<int32_t>(OutlineDestKind::kFit)) {
  if (destination_.page < 0 || destination_.page >= CountPages(document)) destination_.page = 0;
  if (destination_.zoom <= 0) destination_.zoom = 1;
}

BookmarkDestination CDestinationEditor::Read() {
  if (IsWebLink()) {
    return {.type = BookmarkDestination::kDefaultType,
            .flags = BookmarkDestination::kUsesText,
            .text = Item(IDC_DESTINATION_URL).Text()};
  }
  const ViewMode& mode = Mode() ? *Mode() : Ui_GetViewModes().front();
  auto page = Ui_GetPageExtent(&document_, destination_.page);
  // A pattern for every page keeps the unturned view, which each bookmark made turns for its page.
  if (page && every_page_) page->rotation = 0;
  return Ui_ReadDestination(mode, destination_, page, TopFollowsPage(), LeftFollowsPage());
}

bool CDestinationEditor::TopFollowsPage() const {
  return Mode() && (Mode()->actual_size || (top_preset_ && Mode()->Uses(kViewTop)));
}

bool CDestinationEditor::LeftFollowsPage() const {
  return Mode() && (Mode()->actual_size || (left_preset_ && Mode()->Uses(kViewLeft)));
}

void CDestinationEditor::OnInit() {
  Combo(IDC_DESTINATION_ACTION).Fill({L"Page View", L"Web Link"});
  Combo(IDC_DESTINATION_ACTION).Select(Ui_IsWebLink(destination_) ? kWebLinkAction : 0);
  for (const ViewMode& mode : Ui_GetViewModes())
    Combo(IDC_DESTINATION_VIEW).Add(Ui_Translate(mode.name));
  Combo(IDC_DESTINATION_VIEW).Select(Ui_GetViewModeIndex(destination_));
  for (const LengthUnit& unit : kLengthUnits)
    Combo(IDC_DESTINATION_UNITS).Add(Ui_Translate(unit.name));
  Combo(IDC_DESTINATION_UNITS).Select(unit_);

  UpDown(IDC_DESTINATION_PAGE_SPIN).SetRange(1, std::max(CountPages(document_), 1));
  UpDown(IDC_DESTINATION_ZOOM_SPIN).SetRange(0, kLargestSpin);
  for (const Field& field : kCoordinateFields)
    UpDown(field.spin).SetRange(-kLargestSpin, kLargestSpin);
  Item(IDC_DESTINATION_URL).SetText(destination_.text);
  ShowPageAndZoom();
  EnableItems({IDC_DESTINATION_ACTION, IDC_DESTINATION_PAGE, IDC_DESTINATION_PAGE_SPIN},
              !every_page_);
  ShowPageSize();
  ShowCoordinates();
  UpdateControls();
  filling_ = false;
}

bool CDestinationEditor::OnCommand(int id, int code) {
  if (filling_) return false;
  if (code == EN_CHANGE) OnEdited(id);
  if (code == CBN_SELCHANGE) OnChosen(id);
  return code == EN_CHANGE || code == CBN_SELCHANGE;
}

MessageResult CDestinationEditor::OnNotify(NMHDR& header) {
  if (header.code != UDN_DELTAPOS) return kUnhandled;
  // The arrows step from the number typed, read as OK reads it, or from the corner kept where the
  // text is no number.
  for (const Field& field : kCoordinateFields) {
    if (static_cast<int>(header.idFrom) != field.spin) continue;
    const LengthUnit& unit = Ui_GetLengthUnit(unit_);
    const std::optional<double> typed =
        Set_ReadTypedNumber(Item(field.edit).Text(), SettingKind::kReal);
    Ui_StepDlgItemReal(*this, field.edit,
                       typed.value_or(destination_.coordinates[field.value] * unit.factor),
                       reinterpret_cast<NMUPDOWN&>(header).iDelta, unit.decimals);
    return TRUE;
  }
  // The page and the zoom step likewise to the next whole number, from what OK would take, or from
  // the destination kept where OK would refuse the text; the arrows go no further than their range,
  // nor move a number typed past it further away.
  const int32_t pages = std::max(CountPages(document_), 1);
  const auto step = [&](int edit, SettingKind kind, double kept, int lowest, int highest,
                        const std::function<bool(double)>& takes) {
    std::optional<double> from = Set_ReadTypedNumber(Item(edit).Text(), kind);
    if (!from || !takes(*from)) from = kept;
    const int delta = reinterpret_cast<NMUPDOWN&>(header).iDelta;
    const double whole = (delta > 0 ? std::floor(*from) : std::ceil(*from)) + delta;
    const double top = std::max<double>(highest, std::min<double>(*from, INT32_MAX));
    Ui_SetDlgItemInt(*this, edit, static_cast<int>(std::clamp<double>(whole, lowest, top)));
  };
  switch (static_cast<int>(header.idFrom)) {
    case IDC_DESTINATION_PAGE_SPIN:
      step(IDC_DESTINATION_PAGE, SettingKind::kInteger, destination_.page + 1, 1, pages,
           [=](double page) { return page >= 1 && page <= pages; });
      return TRUE;
    case IDC_DESTINATION_ZOOM_SPIN:
      step(IDC_DESTINATION_ZOOM, SettingKind::kReal, destination_.zoom * 100, 0, kLargestSpin,
           [](double percent) { return percent >= 0; });
      return TRUE;
    default:
      return kUnhandled;
  }
}

const ViewMode* CDestinationEditor::Mode() const {
  const int index = Combo(IDC_DESTINATION_VIEW).Selection();
  return index < 0 ? nullptr : &Ui_GetViewModes()[index];
}

bool CDestinationEditor::IsWebLink() const {
  return Combo(IDC_DESTINATION_ACTION).Selection() == kWebLinkAction;
}

void CDestinationEditor::FollowPage() {
  auto page = Ui_GetPageExtent(&document_, destination_.page);
  if (!page) return;
  // As Read() writes it: a pattern for every page keeps the unturned corner.
  if (every_page_) page->rotation = 0;
  BookmarkDestination corner{static_cast<int32_t>(OutlineDestKind::kXyz)};
  Ui_PointAtShownTop(*page, &corner, true, true);
  if (top_preset_) destination_.coordinates[kViewTop] = corner.coordinates[kViewTop];
  if (left_preset_) destination_.coordinates[kViewLeft] = corner.coordinates[kViewLeft];
}

// Every number is read as an options file reads a key's value. A text that is no number, a zoom
// below nothing or a page that the document lacks leaves the destination as it was, and is named
// by its field at OK, where "12 mm" was read as 12, "abc" as 0 and page 99 of 3 as the last page.
void CDestinationEditor::OnEdited(int id) {
  edited_ = true;
  for (const Field& field : kCoordinateFields) {
    if (id != field.edit) continue;
    if (const auto typed = Ui_ReadTypedField(this, Item(id), SettingKind::kReal))
      destination_.coordinates[field.value] = *typed / Ui_GetLengthUnit(unit_).factor;
    if (field.value == kViewTop) top_preset_ = false;
    if (field.value == kViewLeft) left_preset_ = false;
  }
  if (id == IDC_DESTINATION_ZOOM) {
    const auto typed = Ui_ReadTypedField(this, Item(id), SettingKind::kReal,
                                         [](double percent) { return percent >= 0; });
    if (typed) destination_.zoom = *typed / 100;
  }
  if (id != IDC_DESTINATION_PAGE) return;
  const int32_t pages = CountPages(document_);
  const auto typed = Ui_ReadTypedField(this, Item(id), SettingKind::kInteger, [=](double number) {
    return number >= 1 && number <= pages;
  });
  if (!typed) return;
  destination_.page = static_cast<int32_t>(*typed) - 1;
  ShowPageSize();
  if (top_preset_ || left_preset_) ShowCoordinates();
}

// A field that the action or the view chosen does not use is not read: it shows again what the
// destination holds, and its text is not named.
bool CDestinationEditor::HoldsRefusedText() {
  const auto kept = [this] {
    std::vector<HWND> fields;
    for (const auto& refused : App_GetRefusedFieldTexts().All())
      if (refused.owner == this) fields.push_back(refused.window);
    return fields;
  };
  const std::vector<HWND> before = kept();
  for (const HWND window : before) {
    const CWindowRef field(window);
    if (!field.IsShown() || !field.IsEnabled()) App_GetRefusedFieldTexts().Forget(this, field);
  }
  if (kept().size() < before.size()) {
    ShowPageAndZoom();
    ShowCoordinates();
  }
  return !kept().empty();
}

bool CDestinationEditor::NameRefusedText() const { return Ui_NameRefusedFieldText(*this); }

void CDestinationEditor::ShowPageAndZoom() {
  const bool was_filling = std::exchange(filling_, true);
  for (const int id : {IDC_DESTINATION_PAGE, IDC_DESTINATION_ZOOM})
    App_GetRefusedFieldTexts().Forget(this, Item(id));
  Ui_SetDlgItemInt(*this, IDC_DESTINATION_PAGE, destination_.page + 1);
  Ui_SetDlgItemInt(*this, IDC_DESTINATION_ZOOM, RoundCast<int>(destination_.zoom * 100));
  filling_ = was_filling;
}

void CDestinationEditor::OnChosen(int id) {
  if (id == IDC_DESTINATION_UNITS) {
    unit_ = Combo(id).Selection();
    ShowPageSize();
    return ShowCoordinates();
  }
  edited_ = true;
  // "Custom" starts at the top left corner of the page as it is shown.
  if (Mode() == &Ui_GetViewModes().back() && std::exchange(may_preset_, false)) {
    top_preset_ = left_preset_ = true;
    ShowCoordinates();
  }
  UpdateControls();
}

void CDestinationEditor::ShowPageSize() const {
  const PageExtent size = Ui_GetPageExtent(&document_, destination_.page).value_or(PageExtent());
  const LengthUnit& unit = Ui_GetLengthUnit(unit_);
  Item(IDC_DESTINATION_PAGE_SIZE)
      .SetText(Ui_Format(L"of %d (%.1f x %.1f %s)", CountPages(document_), size.width * unit.factor,
                         size.height * unit.factor, Ui_Translate(unit.abbreviation)));
}

void CDestinationEditor::ShowCoordinates() {
  FollowPage();
  const bool was_filling = std::exchange(filling_, true);
  for (const Field& field : kCoordinateFields) {
    Ui_SetDlgItemLength(*this, field.edit, destination_.coordinates[field.value],
                        Ui_GetLengthUnit(unit_));
    App_GetRefusedFieldTexts().Forget(this, Item(field.edit));
  }
  filling_ = was_filling;
}

void CDestinationEditor::UpdateControls() const {
  const auto update = [&](std::initializer_list<int> ids, ViewValue value) {
    ShowItems(ids, !IsWebLink());
    EnableItems(ids, Mode() && Mode()->Uses(value));
  };
  for (const Field& field : kCoordinateFields)
    update({field.label, field.edit, field.spin}, field.value);
  update({IDC_DESTINATION_ZOOM_LABEL, IDC_DESTINATION_ZOOM, IDC_DESTINATION_ZOOM_SPIN,
          IDC_DESTINATION_PERCENT},
         kViewZoom);
  ShowItems({IDC_DESTINATION_URL_LABEL, IDC_DESTINATION_URL}, IsWebLink());
  ShowItems({IDC_DESTINATION_PAGE_LABEL, IDC_DESTINATION_PAGE, IDC_DESTINATION_PAGE_SPIN,
             IDC_DESTINATION_PAGE_SIZE, IDC_DESTINATION_VIEW_LABEL, IDC_DESTINATION_VIEW,
             IDC_DESTINATION_UNITS_LABEL, IDC_DESTINATION_UNITS},
            !IsWebLink());
}
