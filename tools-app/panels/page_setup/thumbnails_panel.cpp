#include "tools-app/panels/page_setup/thumbnails_panel.h"

#include <cmath>
#include "imaging/core/iqv_gdi.h"
#include "imaging/core/iqv_page.h"
#include "resources/pdfkorrin3/panels/page_panels.h"
#include "tools-app/model/items/thumbnail_holder.h"
#include "tools-app/panels/page_setup/edit_thumbnail_dialog.h"
#include "ui/draw/drawing.h"

namespace {

constexpr SIZE kCellSize = {88, 108};
constexpr UINT kThumbnailReadyMessage = WM_APP + 1;
constexpr UINT_PTR kButtonsTimer = 257;
constexpr UINT kButtonsDelayMs = 150;
constexpr COLORREF kPageFrameColor = RGB(220, 220, 220);
constexpr PageMenu kResetMenu = {IDR_PAGES_RESET, ID_PAGES_RESET_SELECTED, ID_PAGES_RESET_ALL};
constexpr PageMenu kRemoveMenu = {IDR_PAGES_REMOVE, ID_PAGES_REMOVE_SELECTED, ID_PAGES_REMOVE_ALL};

RECT FitInto(const RECT& box, double width, double height) {
  if (!(width > 0 && height > 0)) return box;
  const double scale = std::min(Rect_Width(box) / width, Rect_Height(box) / height);
  return Rect_Centered(
      box, {std::max(std::lround(width * scale), 1L), std::max(std::lround(height * scale), 1L)});
}

void DrawThumbnail(HDC dc, const RECT& page, const CThumbnailHolder* thumbnail) {
  Ui_FillRectangle(dc, page, kColorWhite);
  CImagePage* image = thumbnail ? thumbnail->GetImage() : nullptr;
  if (!image) return;
  int32_t width = 0;
  int32_t height = 0;
  IQV_GetPageSize(image, &width, &height);
  IQV_DrawPageScaled(image, dc, thumbnail->keep_aspect ? FitInto(page, width, height) : page);
}

void RemoveThumbnail(CPageNode& page) {
  // It takes a holder to remember that the document's own picture is to go.
  if (!page.CurrentThumbnail()) page.GetThumbnail();
  page.ResetThumbnail();
}

}  // namespace

CThumbnailsPanel::CThumbnailsPanel(CSettingsTree& settings)
    : COptionPanel(IDD_THUMBNAILS_PANEL, settings),
      renderer_([this](int index) { Post(kThumbnailReadyMessage, index); }) {}

void CThumbnailsPanel::InitControls() {
  list_.Attach(Item(IDC_THUMBS_LIST), kCellSize,
               std::bind_front(&CThumbnailsPanel::PaintPage, this));
  for (const int id : {IDC_THUMBS_GENERATE, IDC_THUMBS_RESET, IDC_THUMBS_REMOVE}) {
    Button(id).ShowDropPart();
  }
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_THUMBS_LIST, kSizeX | kSizeY},
                  {IDC_THUMBS_EDIT, kMoveX},
                  {IDC_THUMBS_RESET, kMoveX},
                  {IDC_THUMBS_REMOVE, kMoveX},
                  {IDC_BOTTOM_LINE, kMoveX},
                  {IDC_THUMBS_GENERATE_HINT, kMoveX},
                  {IDC_THUMBS_GENERATE, kMoveX}});
}

void CThumbnailsPanel::SetSource(CDocumentItem* document) {
  renderer_.Stop();
  list_.SetPages(document ? &Tool_GetPageList(*document) : nullptr);
  renderer_.SetPages(list_.Pages());
  list_.Invalidate();
  UpdateControls();
}

void CThumbnailsPanel::ResetRenderEvent() {
  renderer_.Resume();
  list_.Invalidate();
}

void CThumbnailsPanel::UpdateControls() {
  Item(IDC_THUMBS_EDIT).Enable(list_.SelectedCount() == 1);
  EnableItems({IDC_THUMBS_RESET, IDC_THUMBS_REMOVE}, list_.Count() > 0);
}

bool CThumbnailsPanel::OnCommand(int id, int code) {
  if (code != BN_CLICKED && code != kButtonDropClicked) return false;
  switch (id) {
    case IDC_THUMBS_EDIT:
      EditThumbnail();
      return true;
    case IDC_THUMBS_RESET:
      ChangePages(ChoosePages(id, code, kResetMenu), &CPageNode::ClearThumbnail);
      return true;
    case IDC_THUMBS_REMOVE:
      ChangePages(ChoosePages(id, code, kRemoveMenu), RemoveThumbnail);
      return true;
    default:
      return COptionPanel::OnCommand(id, code);
  }
}

MessageResult CThumbnailsPanel::OnNotify(NMHDR& header) {
  if (header.idFrom != IDC_THUMBS_LIST) return kUnhandled;
  if (header.code == LVN_ITEMCHANGED || header.code == LVN_ODSTATECHANGED) {
    Defer(kButtonsTimer, kButtonsDelayMs);
  } else if (header.code == NM_DBLCLK) {
    PostCommand(IDC_THUMBS_EDIT);
  } else if (header.code == LVN_KEYDOWN &&
             reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
    ChangePages(GetKeyState(VK_CONTROL) < 0 ? list_.AllIndexes() : list_.SelectedIndexes(),
                RemoveThumbnail);
  } else if (header.code == NM_CUSTOMDRAW &&
             reinterpret_cast<NMCUSTOMDRAW&>(header).dwDrawStage == CDDS_PREPAINT) {
    renderer_.SetVisibleRange(list_.VisibleRange());
  }
  return kUnhandled;
}

MessageResult CThumbnailsPanel::OnMessage(const WindowMessage& message) {
  if (message.id != kThumbnailReadyMessage) return COptionPanel::OnMessage(message);
  list_.InvalidateCell(static_cast<int>(message.wparam));
  return 0;
}

void CThumbnailsPanel::PaintPage(HDC dc, const RECT& box, int index, COLORREF background) {
  const PageRecord& record = list_.Pages()[index]->record;
  double width = record.media_box.Width();
  double height = record.media_box.Height();
  if (record.rotation / 90 % 2 != 0) std::swap(width, height);
  const RECT page = FitInto(Rect_Inset(box, 2, 2), width, height);

  Ui_FillRectangle(dc, Rect_Moved(page, 1, 1), Ui_DarkenColor(background, 85));
  if (!renderer_.WithThumbnail(index, std::bind_front(DrawThumbnail, dc, page))) {
    Ui_FillRectangle(dc, page, Ui_DarkenColor(Ui_MixColors(background, kColorWhite, 75), 10));
  }
  Ui_DrawFrame3D(dc, page, kPageFrameColor, kPageFrameColor);
}

std::vector<int> CThumbnailsPanel::ChoosePages(int button_id, int code, const PageMenu& menu) {
  if (code == BN_CLICKED && list_.SelectedCount() > 0) return list_.SelectedIndexes();
  return Ui_AskWhichPages(list_, menu, Button(button_id).MenuPoint());
}

void CThumbnailsPanel::ChangePages(const std::vector<int>& indexes,
                                   const std::function<void(CPageNode&)>& change) {
  renderer_.Stop();
  for (const int index : indexes) {
    renderer_.Forget(index);
    change(*list_.Pages()[index]);
  }
  ResetRenderEvent();
}

void CThumbnailsPanel::EditThumbnail() {
  const std::vector<int> selected = list_.SelectedIndexes();
  if (selected.size() != 1) return;
  CEditThumbnailDialog dialog(selected.front());
  dialog.file_name = settings_.GetText(kKeyDocumentPageThumbnailFileName);
  dialog.scale = settings_.GetBool(kKeyDocumentPageThumbnailScale);
  dialog.keep_aspect = settings_.GetBool(kKeyDocumentPageThumbnailKeepAspect);
  ChangePages(selected, [&](const CPageNode& page) {
    const CThumbnailHolder* present = page.CurrentThumbnail();
    if (!present || present->from_document || present->GetPath().empty()) return;
    dialog.file_name = present->GetPath();
    dialog.scale = present->scale;
    dialog.keep_aspect = present->keep_aspect;
  });
  if (dialog.RunModal() != IDOK) return;
  ChangePages(selected, [&](CPageNode& page) {
    if (CThumbnailHolder* chosen = page.GetThumbnail(dialog.file_name)) {
      chosen->scale = dialog.scale;
      chosen->keep_aspect = dialog.keep_aspect;
    }
  });
}
