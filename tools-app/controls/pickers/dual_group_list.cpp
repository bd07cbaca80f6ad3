#include "tools-app/controls/pickers/dual_group_list.h"

#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/basic/icon_static.h"
#include "tools-app/controls/pickers/popup_placement.h"

namespace {

constexpr int kDropButtonId = 0x1000;
constexpr int kButtonWidth = 47;
constexpr int kButtonTop = 3;
constexpr int kIconSize = 48;
constexpr int kEmptyHeight = kIconSize + 2 * CGroupListLayout::kMargin;
constexpr size_t kChoicesInView = 4;
constexpr RECT kFirstBounds = {0, 0, 256, 256};

}  // namespace

LRESULT CDualGroupList::CDropDownList::Report(GroupListCode code, NotifyPhase phase, intptr_t first,
                                              intptr_t) {
  if (phase == NotifyPhase::kAfter) chooser_.OnChoicesEvent(code, first);
  return 0;
}

CDualGroupList::CDualGroupList() : button_(std::make_unique<CIconStatic>()) {
  choices_.Options() = {
      .one_per_row = true, .full_width_text = true, .icon_size = kIconSize, .top_margin = 2};
  shown_.Options() = {.grouped = false,
                      .one_per_row = true,
                      .full_width_text = true,
                      .no_scroll = true,
                      .icon_size = kIconSize,
                      .top_margin = 0};
}

CDualGroupList::~CDualGroupList() { Destroy(); }

void CDualGroupList::Clear() {
  choices_.RemoveAll();
  ShowChoice();
}

void CDualGroupList::Relayout() {
  choices_.Relayout();
  ShowChoice();
}

void CDualGroupList::OnCreate() {
  ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  ModifyExStyle(0, WS_EX_CONTROLPARENT);
  shown_.CreateChild(window_, kFirstBounds);
  shown_.SetBkColor(Ui_FaceColor());
  button_->CreateChild(window_, kFirstBounds, kDropButtonId, kChildStyle | WS_TABSTOP);
  button_->SetIcon(IDI_DROP_DOWN, 32);
  choices_.CreateWith({.parent = window_,
                       .bounds = kFirstBounds,
                       .style = WS_POPUP | WS_BORDER,
                       .ex_style = WS_EX_TOOLWINDOW});
  ShowChoice();
}

void CDualGroupList::OnSize(SIZE client) {
  const int width = std::max<int>(client.cx - kButtonWidth, kIconSize);
  const int height = std::max<int>(client.cy, kIconSize);
  shown_.SetBounds({0, 0, width, height});
  button_->SetBounds({width, kButtonTop, width + kButtonWidth, height});
}

void CDualGroupList::ShowChoice() {
  shown_.Clear();
  if (const GroupListItem* choice = choices_.GetSelectedItem()) shown_.AddItemCopy(*choice, true);
  OnSize(Rect_Size(ClientRect()));
  shown_.Relayout();
  Resize({Rect_Width(Bounds()), shown_.GetItemCount() ? shown_.GetItemsBottom(1) : kEmptyHeight});
}

void CDualGroupList::ShowDropDown(bool show) {
  if (!show) {
    if (!choices_.IsShown()) return;
    choices_.Show(false);
    button_->Focus();
    return;
  }
  // The items' heights depend on the width.
  const int width = Rect_Width(Bounds());
  choices_.Resize({width, Rect_Height(kFirstBounds)});
  const RECT place = Ui_PlacePopup(window_, {width, choices_.GetItemsBottom(kChoicesInView) + 4});
  SetWindowPos(choices_, HWND_TOPMOST, place.left, place.top, width, Rect_Height(place),
               SWP_SHOWWINDOW);
  choices_.Focus();
  if (choices_.GetSelectedItem()) choices_.EnsureVisible(*choices_.GetSelectedItem());
}

void CDualGroupList::OnChoicesEvent(GroupListCode code, intptr_t key) {
  if (code == GLN_SELCHANGE) ShowChoice();
  const bool chosen = code == GLN_DBLCLK || (code == GLN_KEYDOWN && key == VK_RETURN);
  if ((chosen && choices_.GetSelectedItem()) || (code == GLN_KEYDOWN && key == VK_ESCAPE)) {
    ShowDropDown(false);
  }
  // The focus is on its way elsewhere, and is left to go there.
  if (code == GLN_KILLFOCUS) choices_.Show(false);
}

bool CDualGroupList::OnCommand(int id, int /*code*/) {
  if (id == kDropButtonId) ShowDropDown(true);
  return id == kDropButtonId;
}

MessageResult CDualGroupList::OnNotify(NMHDR& header) {
  if (UiNotify::Match(header, GLN_DBLCLK)) PostCommand(kDropButtonId);
  return kUnhandled;
}

MessageResult CDualGroupList::OnMessage(const WindowMessage& message) {
  if (message.id == WM_ENABLE) {
    shown_.Enable(message.wparam);
    button_->Enable(message.wparam);
  }
  if (message.id == WM_SYSCOLORCHANGE) shown_.SetBkColor(Ui_FaceColor());
  return CControl::OnMessage(message);
}
