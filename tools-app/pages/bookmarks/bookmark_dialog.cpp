#include "tools-app/pages/bookmarks/bookmark_dialog.h"

#include "resources/pdfkorrin3/bookmarks.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/panels/macro_menu.h"
#include "ui/translation.h"

namespace {

constexpr int kTabWidth = 110;

}  // namespace

CBookmarkDialog::CAppearance::CAppearance() : CAppDialog(IDD_BOOKMARK_APPEARANCE) {}

void CBookmarkDialog::CAppearance::OnInit() { color.Attach(Item(IDC_APPEARANCE_COLOR)); }

CBookmarkDialog::CBookmarkDialog(Mode mode, CDocumentItem& document, CBookmarkItem* bookmark)
    : CAppDialog(IDD_BOOKMARK),
      mode_(mode),
      bookmark_(*bookmark),
      destination_(document, bookmark->destination, mode == Mode::kGenerate) {}

void CBookmarkDialog::OnInit() {
  Caption(IDC_SECOND_PROMPT);
  SetUpMode();
  SetUpTabs();
  Item(IDC_BOOKMARK_TITLE).SetText(bookmark_.title);
  Item(IDOK).Enable(!bookmark_.title.empty());
  SetInitialFocus(IDC_BOOKMARK_TITLE);
}

bool CBookmarkDialog::OnCommand(int id, int code) {
  const CWindowRef title = Item(IDC_BOOKMARK_TITLE);
  if (id == IDC_BOOKMARK_TITLE && code == EN_CHANGE) Item(IDOK).Enable(!title.Text().empty());
  if (id == IDC_BOOKMARK_MACROS) Ui_OnMacroButton(Button(id), code, title, kMacrosForBookmarks);
  if (id == IDOK) {
    if (title.Text().empty()) return true;
    if (destination_.HoldsRefusedText()) {
      tabs_.SelectTab(0);
      return destination_.NameRefusedText();
    }
    Accept();
  }
  return CAppDialog::OnCommand(id, code);
}

void CBookmarkDialog::SetUpMode() {
  if (mode_ == Mode::kGenerate) {
    SetText(Ui_Translate(L"Generate New Bookmarks..."));
    Item(IDC_PROMPT)
        .SetText(Ui_Translate(L"Please type the title text for the generated Bookmarks:"));
    Picture().SetIcon(IDI_GENERATE_BOOKMARKS);
    Button(IDC_BOOKMARK_MACROS).ShowDropPart();
    return;
  }
  SetText(
      Ui_Translate(mode_ == Mode::kAdd ? L"Add New Bookmark..." : L"Edit Existing Bookmark..."));
  Picture().SetIcon(IDI_EDIT_BOOKMARK);
  RECT title = Item(IDC_BOOKMARK_TITLE).Bounds();
  title.right = Item(IDC_BOOKMARK_MACROS).Bounds().right;
  Item(IDC_BOOKMARK_TITLE).SetBounds(title);
  Item(IDC_BOOKMARK_MACROS).Show(false);
}

void CBookmarkDialog::SetUpTabs() {
  tabs_.CreateInPlaceOf(Item(IDC_BOOKMARK_TABS));
  tabs_.SetTabSize(kTabWidth);
  destination_.CreateModeless(tabs_);
  appearance_.CreateModeless(tabs_);
  // In the order of the styles' values.
  appearance_.Combo(IDC_APPEARANCE_STYLE).Fill({L"Regular", L"Italic", L"Bold", L"Bold Italic"});
  appearance_.Combo(IDC_APPEARANCE_STYLE).SelectData(bookmark_.style);
  appearance_.color.SetColor(bookmark_.color);
  tabs_.AddTab(destination_, L"Destination");
  tabs_.AddTab(appearance_, L"Appearance");
  tabs_.SelectTab(0);
}

void CBookmarkDialog::Accept() {
  const auto store = [&](auto& field, auto value, uint32_t marks = 0) {
    if (field == value) return;
    field = std::move(value);
    bookmark_.SetState(kStateModified | marks, 0);
  };
  store(bookmark_.title, Item(IDC_BOOKMARK_TITLE).Text());
  store(bookmark_.style,
        static_cast<uint32_t>(appearance_.Combo(IDC_APPEARANCE_STYLE).SelectedData()));
  store(bookmark_.color, static_cast<uint32_t>(appearance_.color.GetShownColor()));
  // The file may hold an action that this dialog cannot show.
  if (mode_ != Mode::kEdit || destination_.WasEdited()) {
    store(bookmark_.destination, destination_.Read(), kStateDestinationChanged);
  }
  top_follows_page_ = destination_.TopFollowsPage();
  left_follows_page_ = destination_.LeftFollowsPage();
}
