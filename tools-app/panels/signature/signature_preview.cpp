#include "tools-app/panels/signature/signature_preview.h"

#include "base/text/format.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_gdi.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/previews/page_miniature.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

namespace {

constexpr int kShadow = 3;
constexpr int kGap = 10;
constexpr int kPageIndent = 16;
constexpr COLORREF kBandColor = RGB(0, 0, 192);

// "2009.03.05 14:07:09 +01'00'"
std::wstring FormatNow() {
  SYSTEMTIME time;
  GetLocalTime(&time);
  TIME_ZONE_INFORMATION zone;
  const int bias = GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID ? 0 : zone.Bias;
  const std::wstring text = Str_Format(L"%.4d.%.2d.%.2d %.2d:%.2d:%.2d ", time.wYear, time.wMonth,
                                       time.wDay, time.wHour, time.wMinute, time.wSecond);
  if (bias == 0) return text + L'Z';
  return text + (bias > 0 ? L'-' : L'+') +
         Str_Format(L"%.2d'%.2d'", std::abs(bias) / 60, std::abs(bias) % 60);
}

// Of these proportions, in the top left of the area. Empty for an empty size.
RECT FitInto(const RECT& area, double width, double height) {
  if (!(width > 0 && height > 0) || Rect_IsEmpty(area)) return Rect_At(area.left, area.top, 0, 0);
  const double scale = std::min(Rect_Width(area) / width, Rect_Height(area) / height);
  return Rect_At(area.left, area.top, Ui_ToPixels(width * scale), Ui_ToPixels(height * scale));
}

// The graphic's half and the text's: side by side, or in a narrow box one above the other.
std::pair<RECT, RECT> Halve(const RECT& box) {
  RECT first = box, second = box;
  if (Rect_Width(box) < Rect_Height(box)) {
    first.bottom = (second.top = (box.top + box.bottom) / 2 + 1) - 2;
  } else {
    first.right = (second.left = (box.left + box.right) / 2 + 1) - 2;
  }
  return {first, second};
}

void DrawSheet(HDC dc, const RECT& sheet) {
  if (Rect_IsEmpty(sheet)) return;
  const COLORREF outline = Ui_DarkenColor(Ui_FaceColor(), 54);
  Ui_DrawSheetShadow(dc, sheet, kShadow, Ui_DarkenColor(Ui_FaceColor(), 48));
  Ui_FillRectangle(dc, sheet, kColorWhite);
  Ui_DrawFrame3D(dc, sheet, outline, outline);
}

void DrawPlace(CCanvas& canvas, const RECT& appearance, const RECT& place) {
  const CScopedPen pen(CreatePen(PS_SOLID, 1, kBandColor));
  const CScopedBrush hatch(CreateHatchBrush(HS_BDIAGONAL, kBandColor));
  const CScopedSelect pen_selection(canvas, pen.Get());
  const CScopedSelect brush_selection(canvas, hatch.Get());
  Rectangle(canvas, place.left, place.top, place.right, place.bottom);
  const CCanvas band(canvas.Size());
  if (place.top <= appearance.bottom || !band.IsValid()) return;

  // White marks the inside of the band on a black mask.
  const POINT corners[] = {{appearance.left, appearance.bottom},
                           {appearance.right, appearance.bottom},
                           {place.right, place.top},
                           {place.left, place.top}};
  Polygon(band, corners, std::size(corners));
  constexpr uint32_t kPremultipliedBlue = 0x30000024;
  for (uint32_t& pixel : band.Pixels()) pixel = pixel != 0 ? kPremultipliedBlue : 0;
  band.BlendTo(canvas, {0, 0});
}

CScopedFont CreateSampleFont(int height) {
  return CScopedFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0,
                                 kFaceArial));
}

int FitFontHeight(HDC dc, const std::wstring& text, SIZE area) {
  int fitting = 1;
  for (int too_large = area.cy + 1; too_large - fitting > 1;) {
    const int probe = (fitting + too_large) / 2;
    const CScopedFont font = CreateSampleFont(probe);
    const CScopedSelect selection(dc, font.Get());
    const SIZE size = Ui_MeasureText(dc, text, area.cx);
    (size.cx > area.cx || size.cy > area.cy ? too_large : fitting) = probe;
  }
  return fitting;
}

}  // namespace

CSignaturePreview::CSignaturePreview() : date_(FormatNow()) {}

void CSignaturePreview::Rebuild(const CSignatureSettings& signature, double page_width,
                                double page_height) {
  signature_ = signature;
  page_width_ = page_width;
  page_height_ = page_height;
  if (signature.graphic == SignatureGraphic::kImage && graphic_path_ != signature.graphic_file) {
    graphic_path_ = signature.graphic_file;
    graphic_.reset();
    IQV_LoadPageFromFile(graphic_path_, 0, &graphic_);
  }
  Invalidate();
}

std::wstring CSignaturePreview::ComposeText() const {
  const std::tuple<bool, const wchar_t*, const std::wstring&> lines[] = {
      {signature_.show_name, L"Digitally signed by ", signature_.signer_name},
      {signature_.show_distinguished_name, L"DN: ", signature_.signer_distinguished_name},
      {signature_.show_reason, L"Reason: ", signature_.reason},
      {signature_.show_location, L"Location: ", signature_.location},
      {signature_.show_date, L"Date: ", date_},
  };
  std::wstring text;
  for (const auto& [shown, label, value] : lines) {
    if (!shown || value.empty()) continue;
    if (!text.empty()) text += L'\n';
    text += (signature_.show_labels ? label : L"") + value;
  }
  return text;
}

void CSignaturePreview::OnPaint(CCanvas& canvas, const RECT& client) {
  const int right = client.right - kShadow;
  const RECT appearance =
      FitInto({0, 0, right, client.bottom / 2 - kShadow}, signature_.width, signature_.height);
  const RECT page = FitInto({kPageIndent, appearance.bottom + kGap, right, client.bottom - kShadow},
                            page_width_, page_height_);
  DrawSheet(canvas, page);
  if (Rect_IsEmpty(appearance)) return;
  DrawSheet(canvas, appearance);
  DrawAppearance(canvas, Rect_Inset(appearance, 2, 2));
  if (Rect_IsEmpty(page)) return;
  const auto scaled = [&](double points) {
    return Ui_ToPixels(points * Rect_Width(page) / page_width_);
  };
  DrawPlace(canvas, appearance,
            Rect_At(page.left + scaled(signature_.left), page.bottom - scaled(signature_.top),
                    scaled(signature_.width), scaled(signature_.height)));
}

void CSignaturePreview::DrawAppearance(HDC dc, const RECT& box) {
  const CScopedDcState state(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  if (!signature_.certificate) {
    constexpr int kIconSize = 32;
    return Ui_DrawIconAlpha(dc, {box.left + 2, box.top + 2}, kIconSize,
                            Ui_GetIcon(IDI_CAUTION, kIconSize), 0.75);
  }
  const std::wstring text = ComposeText();
  const bool has_graphic = signature_.graphic == SignatureGraphic::kName ||
                           (signature_.graphic == SignatureGraphic::kImage && graphic_);
  if (!has_graphic) {
    DrawFitted(dc, text.empty() ? L"Digitally signed by " + signature_.signer_name : text, box,
               &text_fitting_);
  } else if (text.empty()) {
    DrawGraphic(dc, box);
  } else {
    const auto [graphic_area, text_area] = Halve(box);
    DrawGraphic(dc, graphic_area);
    DrawFitted(dc, text, text_area, &text_fitting_);
  }
}

void CSignaturePreview::DrawGraphic(HDC dc, const RECT& area) {
  if (signature_.graphic == SignatureGraphic::kName)
    return DrawFitted(dc, signature_.signer_name, area, &name_fitting_);
  int32_t width = 0, height = 0;
  IQV_GetPageSize(graphic_.get(), &width, &height);
  IQV_DrawPageScaled(graphic_.get(), dc,
                     Rect_Centered(area, Rect_Size(FitInto(area, width, height))));
}

void CSignaturePreview::DrawFitted(HDC dc, const std::wstring& text, const RECT& area,
                                   Fitting* last) {
  if (Rect_IsEmpty(area)) return;
  const SIZE size = Rect_Size(area);
  if (last->text != text || last->area.cx != size.cx || last->area.cy != size.cy) {
    *last = {text, size, FitFontHeight(dc, text, size)};
  }
  const CScopedFont font = CreateSampleFont(last->height);
  const CScopedSelect selection(dc, font.Get());
  const int spare = size.cy - Ui_MeasureText(dc, text, size.cx).cy;
  Ui_DrawText(dc, text, Rect_Moved(area, 0, spare / 2), kTextWrapped, kColorBlack);
}
