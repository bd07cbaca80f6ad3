#include "pdf/writer/signing/signature_appearance.h"

#include "base/text/string_util.h"
#include "pdf/writer/canvas/text_box.h"
#include "pdf/writer/canvas/text_spacing.h"
#include "pdf/writer/document/document.h"

namespace {

constexpr uint32_t kRegularWeight = 400;
constexpr double kSmallestSize = 0.1;
constexpr double kSizePrecision = 0.01;
constexpr WStringView kSignedBy = W("Digitally signed by ");

WString DateText() {
  const PdfLocalTime now = Wrt_GetLocalTime();
  return Str_Format(W("%.4d.%.2d.%.2d %.2d:%.2d:%.2d %s"), now.year, now.month, now.day, now.hour,
                    now.minute, now.second, Fmt_TimeZone(now.bias));
}

WString SelectedLines(const CPdfSignature& signature) {
  const PdfwSignatureInfo& info = signature.Info();
  const std::tuple<uint32_t, WStringView, WString> lines[] = {
      {kPdfwSignName, kSignedBy, signature.SignerName()},
      {kPdfwSignDistinguishedName, W("DN: "), signature.DistinguishedName()},
      {kPdfwSignReason, W("Reason: "), info.reason},
      {kPdfwSignLocation, W("Location: "), info.location},
      {kPdfwSignDate, W("Date: "), DateText()}};
  WString text;
  for (const auto& [flag, label, line] : lines) {
    if (!(info.flags & flag) || line.empty()) continue;
    if (!text.empty()) text += '\n';
    if (info.flags & kPdfwSignLabels) text += label;
    text += line;
  }
  return text;
}

// The largest size at which all of the text fits and no word is cut.
ErrCode FitFontSize(CPdfCanvas& canvas, const PdfwRect& region, WStringView text,
                    TextBoxRecord* record) {
  double too_large = region.Height();
  for (const WStringView word : Str_Split(text, W(" \r\n"))) {
    double width = 0;
    RETURN_IF_FAILED(canvas.TextWidth(word, &width));
    if (width > 0) too_large = std::min(too_large, region.Width() / width * canvas.FontSize());
  }
  double fitting = kSmallestSize;
  while (too_large - fitting > kSizePrecision) {
    record->font_size = (fitting + too_large) / 2;
    RETURN_IF_FAILED(Cnv_DrawTextInRect(canvas, region, text, 0, kPdfwTextMeasureOnly, record));
    (record->consumed == text.size() ? fitting : too_large) = *record->font_size;
  }
  record->font_size = fitting;
  return kOk;
}

ErrCode DrawFittedText(CPdfCanvas& canvas, const PdfwRect& region, WStringView text) {
  if (text.empty()) return kOk;
  CPdfFontList& fonts = canvas.Document().Fonts();
  int font_id = kPdfwNoFont;
  RETURN_IF_FAILED(fonts.AddFont(W("Arial"), kRegularWeight, false, &font_id));
  RETURN_IF_FAILED(canvas.SetFont(font_id, 1));
  // Lines of the font's full height keep the last descenders inside the box.
  const FontInfo& info = fonts.Find(font_id)->Info();
  TextBoxRecord record{.line_height = -100 * (info.ascent - info.descent) / kGlyphUnits};
  RETURN_IF_FAILED(FitFontSize(canvas, region, text, &record));
  return Cnv_DrawTextInRect(canvas, region, text, 0, kPdfwTextMiddle, &record);
}

ErrCode DrawFittedImage(CPdfCanvas& canvas, const PdfwRect& region, uint32_t index) {
  PdfwSize size;
  RETURN_IF_FAILED(canvas.Document().GetImageSize(index, &size));
  const auto [width, height] = Geo_FitSize(size, {region.Width(), region.Height()});
  const auto [x, y] = Geo_Center(region);
  return canvas.DrawXObject(index, {x - width / 2, y + height / 2, x + width / 2, y - height / 2});
}

}  // namespace

ErrCode Wrt_BuildSignatureAppearance(CPdfForm& layer, const CPdfSignature& signature) {
  const PdfwSignatureInfo& info = signature.Info();
  bool has_graphic = info.flags & kPdfwSignNameAsGraphic;
  uint32_t image = 0;
  if (info.flags & kPdfwSignImage && !info.image_path.empty()) {
    has_graphic = Err_Succeeded(layer.Document().ImportPictureFile(info.image_path, 0, &image));
  }
  WString text = SelectedLines(signature);
  if (text.empty() && !has_graphic) text = WString(kSignedBy) + signature.SignerName();

  PdfwRect graphic_region = layer.Box();
  PdfwRect text_region = layer.Box();
  if (has_graphic && !text.empty()) {
    const PdfwSize size = layer.Size();
    if (size.width > size.height) {
      graphic_region.right = text_region.left = size.width / 2;
    } else {
      graphic_region.bottom = text_region.top = size.height / 2;
    }
  }
  if (has_graphic) {
    RETURN_IF_FAILED(image != 0 ? DrawFittedImage(layer, graphic_region, image)
                                : DrawFittedText(layer, graphic_region, signature.SignerName()));
  }
  return DrawFittedText(layer, text_region, text);
}
