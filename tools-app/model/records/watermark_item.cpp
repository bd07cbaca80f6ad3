#include "tools-app/model/records/watermark_item.h"

#include <algorithm>

#include "tools-app/model/records/settings_transfer.h"
#include "tools-app/model/text/name_macros.h"

namespace {

// The most characters that the engines take.
constexpr size_t kLongestFace = 62;
constexpr size_t kLongestText = 254;
constexpr size_t kLongestPath = 258;
constexpr int kVerticalAlignShift = 4;

void Transfer(const auto& field, auto& item) {
  field(kKeyDocumentWatermarkType, item.type);
  field(kKeyDocumentWatermarkAlignV, item.vertical_align);
  field(kKeyDocumentWatermarkAlignH, item.horizontal_align);
  field(kKeyDocumentWatermarkIndentV, item.vertical_indent);
  field(kKeyDocumentWatermarkIndentH, item.horizontal_indent);
  field(kKeyDocumentWatermarkAngle, item.angle);
  field(kKeyDocumentWatermarkOpacity, item.opacity);
  field(kKeyDocumentWatermarkOrder, item.foreground);
  field(kKeyDocumentWatermarkText, item.text_part.text);
  field(kKeyDocumentWatermarkTextSize, item.text_part.style.size);
  field(kKeyDocumentWatermarkTextCharSpace, item.text_part.style.char_space);
  field(kKeyDocumentWatermarkTextLineWidth, item.text_part.style.line_width);
  field(kKeyDocumentWatermarkTextScale, item.text_part.style.scale);
  field(kKeyDocumentWatermarkTextRenderingMode, item.text_part.style.rendering_mode);
  field(kKeyDocumentWatermarkTextColor, item.text_part.style.color);
  field(kKeyDocumentWatermarkTextWordSpace, item.text_part.style.word_space);
  field(kKeyDocumentWatermarkFontName, item.text_part.font.name);
  field(kKeyDocumentWatermarkFontWeight, item.text_part.font.weight);
  field(kKeyDocumentWatermarkFontItalic, item.text_part.font.italic);
  field(kKeyDocumentWatermarkImageWidth, item.image_part.width);
  field(kKeyDocumentWatermarkImageHeight, item.image_part.height);
  field(kKeyDocumentWatermarkImageKeepAspect, item.image_part.keep_aspect);
  field(kKeyDocumentWatermarkImageTransparentColor, item.image_part.transparent_color);
  field(kKeyDocumentWatermarkImageFileName, item.image_part.file_name);
  field(kKeyDocumentWatermarkPageFileName, item.page_part.file_name);
  field(kKeyDocumentWatermarkPageNumber, item.page_part.number);
  field(kKeyDocumentWatermarkPageKeepAspect, item.page_part.keep_aspect);
}

void FillText(const WatermarkValues::TextPart& part, bool fit, WatermarkRecord* record) {
  record->kind = PdfwWatermarkKind::kText;
  record->face = part.font.name.substr(0, kLongestFace);
  record->weight = part.font.weight;
  record->italic = part.font.italic;
  record->text_size = fit ? 0 : part.style.size;
  record->render_mode = part.style.rendering_mode;
  record->line_width = part.style.line_width;
  record->fill_color = record->stroke_color = part.style.color;
  record->text =
      (part.display_text.empty() ? part.text : part.display_text).substr(0, kLongestText);
}

void FillImage(const WatermarkValues::ImagePart& part, bool fit, WatermarkRecord* record) {
  record->kind = PdfwWatermarkKind::kImage;
  record->image_path = part.file_name.substr(0, kLongestPath);
  record->image_page = part.page;
  record->transparent_color = part.transparent_color;
  record->keep_proportions = part.keep_aspect;
  record->image_width = fit ? 0 : part.width;
  record->image_height = fit ? 0 : part.height;
}

PdfwPageSet ToPageSet(PageRangeKind kind) {
  constexpr PdfwPageSet kSets[] = {PdfwPageSet::kAll,   PdfwPageSet::kAll, PdfwPageSet::kFirst,
                                   PdfwPageSet::kLast,  PdfwPageSet::kOdd, PdfwPageSet::kEven,
                                   PdfwPageSet::kRanges};
  return kSets[static_cast<size_t>(kind)];
}

}  // namespace

void CWatermarkItem::LoadKeys(const CSettingsTree& settings) {
  pages.SetKind(PageRangeKind::kAll);
  text_part = {};
  Transfer(CSettingsReader(settings), *this);
}

void CWatermarkItem::SaveKeys(CSettingsTree& settings) const {
  Transfer(CSettingsWriter(settings), *this);
}

void CWatermarkItem::ExpandText() {
  if (type != WatermarkType::kText) return;
  text_part.display_text = CNameMacros(kMacrosForWatermarks).Expand(text_part.text);
}

bool CWatermarkItem::ToEngine(uint32_t page_count, WatermarkRecord* record) const {
  *record = {};
  record->alignment = static_cast<uint32_t>(vertical_align) << kVerticalAlignShift |
                      static_cast<uint32_t>(horizontal_align) | kPdfwAlignUpright;
  record->offset_x = horizontal_indent;
  record->offset_y = vertical_indent;
  record->rotation = angle;
  record->opacity =
      static_cast<uint8_t>(std::clamp(opacity, 0, kFullOpacity) * kPdfwOpaque / kFullOpacity);
  record->in_front = foreground;
  if (type == WatermarkType::kText) FillText(text_part, fit_to_page, record);
  if (type == WatermarkType::kImage) FillImage(image_part, fit_to_page, record);
  record->page_set = ToPageSet(pages.GetKind());
  for (const PageSpan& span : pages.ClampSpans(page_count)) {
    record->ranges.push_back({static_cast<uint32_t>(span.first), static_cast<uint32_t>(span.last)});
  }
  return pages.CountPages(page_count) != 0;
}
