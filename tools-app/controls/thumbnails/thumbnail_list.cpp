#include "tools-app/controls/thumbnails/thumbnail_list.h"

#include <unordered_map>

#include "resources/pdfkorrin3/lists.h"
#include "tools-app/controls/basic/popup_menu.h"
#include "ui/draw/drawing.h"

namespace {

// For keys and menus; a mouse message carries its own keys.
CThumbnailSelection::Mode ModeOfHeldKeys() {
  return CThumbnailSelection::ModeOfKeys(GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
}

}  // namespace

void CThumbnailList::SetSource(CItemArray* documents) {
  EndGesture();
  editor_.SetList(documents);
  shown_documents_.clear();
  Relayout();
  ScrollTo({});
}

void CThumbnailList::ClearSelection() {
  EndGesture();
  selection_.Clear();
  Invalidate();
}

void CThumbnailList::OnCreate() {
  text_height_ = painter_.CreateFonts();
  SetScrollLine({8, CThumbnailLayout::kHeaderHeight + CThumbnailLayout::kGroupGap});
  UpdateMetrics();
}

void CThumbnailList::UpdateMetrics() {
  // The scroll bar's room is always kept free, so that showing it moves nothing.
  const int bar = Style() & WS_VSCROLL ? 0 : GetSystemMetrics(SM_CXVSCROLL);
  layout_.SetMetrics(ClientRect().right - bar - 2, text_height_);
  if (window_) SetScrollSize(layout_.Extent());
}

void CThumbnailList::Relayout() {
  selection_.Clear();
  std::unordered_map<const CItemNode*, int> first_rows;
  for (int i = 0; i < std::ssize(shown_documents_); ++i)
    first_rows[shown_documents_[i].Get()] = layout_[i].first_row;

  shown_documents_.clear();
  std::vector<CThumbnailLayout::Group> groups;
  for (int i = 0; i < editor_.Count(); ++i) {
    const CDocumentItem& document = editor_.Document(i);
    shown_documents_.emplace_back(&document);
    groups.push_back({static_cast<int>(editor_.Pages(i).size()), document.HasState(kStateExpanded),
                      first_rows[&document]});
  }
  layout_.SetGroups(std::move(groups));
  UpdateMetrics();
  Notify(kThumbnailsLaidOut, NotifyPhase::kAfter);
}

void CThumbnailList::FinishEdit(bool changed) {
  if (!changed) return;
  Relayout();
  Notify(kThumbnailsChanged, NotifyPhase::kAfter);
}

void CThumbnailList::SetExpanded(int group, bool expanded) {
  editor_.Document(group).SetChecked(expanded);
  layout_.SetExpanded(group, expanded);
  SetScrollSize(layout_.Extent());
}

void CThumbnailList::Select(ThumbnailPlace place, CThumbnailSelection::Mode mode) {
  selection_.Select(place, mode);
  if (place.IsPage()) layout_.EnsurePageVisible(place.document, place.page);
  ScrollIntoView(place.IsPage() ? layout_.GetCellRect(place.document, place.page)
                                : layout_.GroupRect(place.document));
  Invalidate();
}

void CThumbnailList::SelectAllFromOneSource() {
  if (!IsOnePageSelected()) return;
  const ThumbnailPlace place = {selection_.Document(), selection_.First()};
  selection_.Clear();
  for (const int page : editor_.PagesOfSameSource(place)) selection_.Add({place.document, page});
  Invalidate();
}

void CThumbnailList::OnKeyDown(UINT key) {
  if (gesture_ != Gesture::kNone) {
    if (key == VK_ESCAPE) EndGesture();
    return;
  }
  if (key == VK_PRIOR || key == VK_NEXT)
    Send(WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
  if (selection_.IsEmpty() && (key == VK_HOME || key == VK_END)) {
    Send(WM_VSCROLL, key == VK_HOME ? SB_TOP : SB_BOTTOM);
  }
  const CThumbnailSelection::KeyAction action = selection_.ActionForKey(layout_, key);
  if (action.collapse >= 0) SetExpanded(action.collapse, false);
  if (!action.select.IsValid()) return;
  if (action.select.IsPage()) SetExpanded(action.select.document, true);
  Select(action.select, ModeOfHeldKeys());
}

void CThumbnailList::OnContextMenu(POINT screen) {
  EndGesture();
  if (editor_.Count() == 0) return;
  Focus();
  const bool by_keyboard = screen.x == -1 && screen.y == -1;
  const ThumbnailHit hit =
      by_keyboard ? ThumbnailHit{} : layout_.HitTest(ToContent(ToClient(screen)));
  const bool on_item = hit.page >= 0 || hit.part == ThumbnailPart::kHeader || hit.IsOnScrollBar();
  if (hit.part == ThumbnailPart::kMarker) ToggleExpanded(hit.group);
  if (on_item && !selection_.Contains({hit.group, hit.page})) {
    Select({hit.group, hit.page}, ModeOfHeldKeys());
  }

  const auto prepare = [this](HMENU menu) { AdjustContextMenu(menu); };
  OnCommand(Ui_TrackResourceMenu(IDM_DOCUMENTS_LIST, by_keyboard ? ToScreen({}) : screen, prepare),
            0);
}

void CThumbnailList::AdjustContextMenu(HMENU menu) const {
  for (const int command : {ID_DOCUMENTS_CUT, ID_DOCUMENTS_COPY, ID_DOCUMENTS_REMOVE}) {
    Ui_EnableMenuItem(menu, command, !selection_.IsEmpty());
  }
  for (const int command : {ID_DOCUMENTS_PASTE_BEFORE, ID_DOCUMENTS_PASTE_AFTER}) {
    Ui_EnableMenuItem(menu, command, !selection_.IsEmpty() && editor_.CanPaste());
  }
  if (IsOnePageSelected()) return;
  DeleteMenu(menu, ID_DOCUMENTS_SELECT_SOURCE, MF_BYCOMMAND);
  DeleteMenu(menu, GetMenuItemCount(menu) - 1, MF_BYPOSITION);  // its separator
}

bool CThumbnailList::OnCommand(int id, int /*code*/) {
  switch (id) {
    case ID_DOCUMENTS_CUT:
      FinishEdit(editor_.Cut(selection_));
      return true;
    case ID_DOCUMENTS_COPY:
      editor_.Copy(selection_);
      return true;
    case ID_DOCUMENTS_PASTE_BEFORE:
    case ID_DOCUMENTS_PASTE_AFTER:
      FinishEdit(editor_.Paste(selection_, id == ID_DOCUMENTS_PASTE_AFTER));
      return true;
    case ID_DOCUMENTS_REMOVE:
      FinishEdit(editor_.Remove(selection_));
      return true;
    case ID_DOCUMENTS_SELECT_SOURCE:
      SelectAllFromOneSource();
      return true;
  }
  return false;
}

MessageResult CThumbnailList::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      painter_.SetFocused(message.id == WM_SETFOCUS);
      Invalidate();
      Notify(message.id == WM_SETFOCUS ? kThumbnailsSetFocus : kThumbnailsKillFocus,
             NotifyPhase::kAfter);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | (gesture_ == Gesture::kNone ? 0 : DLGC_WANTALLKEYS);
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(message.wparam));
      return 0;
    case WM_KEYUP:
      Notify(kThumbnailsKeyUp, NotifyPhase::kAfter, static_cast<intptr_t>(message.wparam),
             message.lparam);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(message.Point(), message.wparam, message.id == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(message.Point());
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(message.Point(), message.wparam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_CAPTURECHANGED:
      EndGesture();
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(message.Point());
      return 0;
  }
  return CScrollView::OnMessage(message);
}

void CThumbnailList::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_FillRectangle(canvas, client, GetSysColor(COLOR_WINDOW));
  const CScopedDcState state(canvas);
  const POINT offset = ScrollOffset();
  SetViewportOrgEx(canvas, -offset.x, -offset.y, nullptr);
  for (int group = std::max(0, layout_.FindGroupAt(offset.y));
       group < layout_.Count() && layout_[group].top < offset.y + client.bottom; ++group) {
    const bool held = gesture_ == Gesture::kArrow && group == pressed_.group;
    painter_.DrawGroup(canvas, group, held ? pressed_.part : ThumbnailPart::kNone);
  }
  if (drop_target_.IsValid()) painter_.DrawDropMarker(canvas, drop_target_);
  if (gesture_ == Gesture::kBand) CThumbnailPainter::DrawBand(canvas, Band());
}
