#include "tools-app/pages/bookmarks/destination_view.h"

#include "base/checked_math.h"
#include "base/text/string_util.h"
#include "resources/pdfkorrin3/icons.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"
// After windows.h.
#include <shellapi.h>

namespace {

constexpr int kFontPoints = 10;
constexpr int kIconSize = 48;
constexpr int kShadow = 3;
constexpr int kLineDistance = 3;
constexpr COLORREF kValueColor = RGB(69, 106, 161);
constexpr COLORREF kLineColor = RGB(235, 235, 235);
constexpr COLORREF kLinkColor = RGB(0, 0, 255);
constexpr COLORREF kVisitedColor = RGB(123, 0, 153);

// An English label with its value.
using HeaderLine = std::pair<const wchar_t*, std::wstring>;

std::vector<HeaderLine> DescribeDestination(const BookmarkDestination& destination, bool has_page) {
  if (Ui_IsWebLink(destination)) {
    return {{L"Type:", Ui_Translate(L"Open a Web Link")}, {L"URL:", destination.text}};
  }
  if (destination.flags & BookmarkDestination::kKeepsAction) {
    return {{L"Type:", Ui_Translate(L"Keep the Action of the File")},
            {L"Action:", destination.text}};
  }
  const int mode = has_page ? Ui_GetViewModeIndex(destination) : -1;
  return {{L"Type:", Ui_Translate(L"Go to a Page")},
          {L"Page Number:",
           has_page ? std::to_wstring(destination.page + 1) : Ui_Translate(L"Invalid")},
          {L"View Mode:", Ui_Translate(mode < 0 ? L"Unknown" : Ui_GetViewModes()[mode].name)}};
}

RECT FitPage(PageExtent page, OutlineDestKind kind, const RECT& space) {
  using enum OutlineDestKind;
  const double by_width = Rect_Width(space) / page.width;
  const double by_height = Rect_Height(space) / page.height;
  const bool fills_width = kind == kFitH || kind == kFitBH;
  const bool fills_height = kind == kFitV || kind == kFitBV;
  const double scale = fills_width    ? by_width
                       : fills_height ? by_height
                                      : std::min(by_width, by_height);
  const SIZE size = {RoundCast<int16_t>(page.width * scale),
                     RoundCast<int16_t>(page.height * scale)};
  return fills_width || fills_height ? Rect_At(space.left, space.top, size.cx, size.cy)
                                     : Rect_Centered(space, size);
}

}  // namespace

bool Ui_IsSafeToOpen(std::wstring_view address) {
  for (const WStringView scheme : {L"http://", L"https://", L"ftp://", L"mailto:"}) {
    if (Str_StartsWithNoCase(address, scheme)) return address.find(L'"') == address.npos;
  }
  return false;
}

CDestinationView::CDestinationView()
    : text_font_(Ui_CreateFont(kFaceSans, kFontPoints)),
      link_font_(Ui_CreateFont(kFaceSans, kFontPoints, FW_NORMAL, true)) {}

void CDestinationView::SetBookmark(const CBookmarkItem* bookmark) {
  destination_.reset();
  if (bookmark) {
    destination_ = bookmark->destination;
    page_ = Ui_GetPageExtent(bookmark->FindDocument(), destination_->page);
  }
  link_ = {};
  visited_ = false;
  Invalidate();
}

MessageResult CDestinationView::OnMessage(const WindowMessage& message) {
  if (message.id == WM_LBUTTONDOWN && Rect_Contains(link_, message.Point())) OpenLink();
  POINT pointer;
  if (message.id == WM_SETCURSOR && GetCursorPos(&pointer) &&
      Rect_Contains(link_, ToClient(pointer))) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  return CControl::OnMessage(message);
}

void CDestinationView::OnPaint(CCanvas& canvas, const RECT& client) {
  const COLORREF face = Ui_FaceColor();
  RECT area = Rect_Inset(client, 2, 2);
  if (!destination_) {
    const CScopedSelect font(canvas, text_font_.Get());
    Ui_DrawText(canvas, Ui_Translate(L"Select the bookmark item to preview its destination..."),
                area, kTextOneLine | DT_CENTER, Ui_DarkenColor(face, 85));
  } else {
    area.top += DrawHeader(canvas, area) + kShadow;
    Ui_IsWebLink(*destination_) ? DrawWebLink(canvas, area) : DrawPagePreview(canvas, area);
  }
  Ui_DrawFrame3D(canvas, client, Ui_DarkenColor(face, 10), Ui_LightenColor(face, 10));
}

int CDestinationView::DrawHeader(HDC dc, const RECT& area) const {
  constexpr int kIndent = 16;
  constexpr int kGap = 8;
  constexpr int kPadding = 4;
  const std::vector<HeaderLine> lines = DescribeDestination(*destination_, page_.has_value());
  const int step = Ui_MeasureText(dc, L"X").cy + 2;
  const RECT box = Rect_At(area.left, area.top, Rect_Width(area),
                           step * static_cast<int>(lines.size()) + 2 * kPadding);
  const COLORREF outline = Ui_DarkenColor(Ui_FaceColor(), 10);
  Ui_FillRectangle(dc, box, Ui_LightenColor(Ui_FaceColor(), 7));
  Ui_DrawFrame3D(dc, box, outline, outline);
  int top = box.top + kPadding;
  for (const auto& [english, value] : lines) {
    const std::wstring label = Ui_Translate(english);
    RECT line = {box.left + kIndent, top, box.right - kPadding, top + step};
    Ui_DrawText(dc, label, line, kTextOneLine, Ui_LightenColor(GetSysColor(COLOR_WINDOWTEXT), 45));
    line.left += Ui_MeasureText(dc, label).cx + kGap;
    Ui_DrawText(dc, value, line, kTextOneLine, kValueColor);
    top += step;
  }
  return Rect_Height(box);
}

void CDestinationView::DrawWebLink(HDC dc, const RECT& area) {
  const CScopedSelect font(dc, link_font_.Get());
  const SIZE text = Ui_MeasureText(dc, destination_->text);
  const int width = std::min(std::max<int>(text.cx, kIconSize), Rect_Width(area));
  const RECT block = Rect_Centered(area, {width, text.cy + kIconSize + 2});
  Ui_DrawIconAlpha(dc, {block.left + (width - kIconSize) / 2, block.top}, kIconSize,
                   Ui_GetIcon(IDI_WEB_LINK, kIconSize));
  const bool opens = Ui_IsSafeToOpen(destination_->text);
  const COLORREF color = !opens     ? GetSysColor(COLOR_GRAYTEXT)
                         : visited_ ? kVisitedColor
                                    : kLinkColor;
  Ui_DrawText(dc, destination_->text,
              {block.left, block.bottom - text.cy, block.right, block.bottom},
              kTextOneLine | DT_CENTER, color);
  link_ = opens ? block : RECT{};
}

void CDestinationView::DrawPagePreview(HDC dc, const RECT& area) const {
  const RECT space = Rect_Inset(area, 2 * kShadow, 2 * kShadow);
  if (!page_ || page_->width <= 0 || page_->height <= 0 || Rect_IsEmpty(space)) return;
  const RECT page = FitPage(*page_, static_cast<OutlineDestKind>(destination_->type), space);
  Ui_FillRectangle(dc, Rect_Moved(page, kShadow, kShadow), Ui_DarkenColor(Ui_FaceColor(), 65));
  Ui_FillRectangle(dc, page, kColorWhite);
  for (int y = page.top + 2; y + 2 < std::min(page.bottom, area.bottom); y += kLineDistance) {
    Ui_FillRectangle(dc, {page.left + 1, y, page.right - 1, y + 1}, kLineColor);
  }
}

void CDestinationView::OpenLink() {
  SHELLEXECUTEINFOW request = {.cbSize = sizeof(request),
                               .fMask = SEE_MASK_FLAG_NO_UI,
                               .lpVerb = L"open",
                               .lpFile = destination_->text.c_str(),
                               .nShow = SW_SHOWNORMAL};
  visited_ |= ShellExecuteExW(&request) != FALSE;
  Invalidate();
}
