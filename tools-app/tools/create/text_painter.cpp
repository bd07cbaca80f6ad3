#include "tools-app/tools/create/text_painter.h"

#include "tools-app/tools/pipeline/new_document_ops.h"

ErrCode CTextPainter::EnsurePage() {
  constexpr double kPageSide = 1000;
  if (page_) return kOk;
  RETURN_IF_FAILED(PDFW_NewDocument(&document_));
  return PDFW_AddPage(document_.get(), kPageSide, kPageSide, &page_);
}

ErrCode CTextPainter::SetFont(const CFontSpec& font) {
  RETURN_IF_FAILED(EnsurePage());
  return PDFW_AddFont(document_.get(), font.weight, font.italic, font.name, &font_id_);
}

ErrCode CTextPainter::MeasureText(const TextStyleValues& style, WStringView text, PdfwRect* box,
                                  size_t* placed) {
  TextBoxRecord record;
  RETURN_IF_FAILED(Tool_SelectTextStyle(page_, style, font_id_, &record));
  RETURN_IF_FAILED(PDFW_DrawTextInRect(
      page_, *box, text, 0, static_cast<uint32_t>(style.align) | kPdfwTextMeasureOnly, &record));
  box->bottom = record.end_y;
  *placed = record.consumed;
  indent_dropped_ |= record.indent_dropped;
  return kOk;
}
