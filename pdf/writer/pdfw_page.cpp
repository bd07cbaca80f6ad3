#include "pdf/writer/canvas/page.h"
#include "pdf/writer/canvas/text_box.h"
#include "pdf/writer/flat_call.h"
#include "pdf/writer/pdfw.h"

ErrCode PDFW_EndPage(CPdfWriterPage* page) {
  return Wrt_Call(page, [&] { return page->FinishContent(); });
}

ErrCode PDFW_SetPageBox(CPdfWriterPage* page, PdfwPageBox box,
                        const std::optional<PdfwRect>& rect) {
  return Wrt_Call(page, [&] { return page->SetPageBox(box, rect); });
}

ErrCode PDFW_SetPageRotation(CPdfWriterPage* page, int degrees) {
  return Wrt_Call(page, [&] { page->SetRotation(degrees); });
}

ErrCode PDFW_SaveState(CPdfWriterPage* page) {
  return Wrt_Call(page, [&] {
    page->SaveState();
    return page->Depth();
  });
}

ErrCode PDFW_RestoreState(CPdfWriterPage* page) {
  return Wrt_Call(page, [&] {
    RETURN_IF_FAILED(page->RestoreState());
    return static_cast<ErrCode>(page->Depth());
  });
}

ErrCode PDFW_ConcatMatrix(CPdfWriterPage* page, const CPdfWriterMatrix& matrix) {
  return Wrt_Call(page, [&] { return page->ConcatMatrix(matrix); });
}

ErrCode PDFW_SetLineWidth(CPdfWriterPage* page, double width) {
  return Wrt_Call(page, [&] { return page->SetLineWidth(width); });
}

ErrCode PDFW_SetFillColor(CPdfWriterPage* page, uint32_t color) {
  return Wrt_Call(page, [&] { return page->SetFillColor(color); });
}

ErrCode PDFW_SetStrokeColor(CPdfWriterPage* page, uint32_t color) {
  return Wrt_Call(page, [&] { return page->SetStrokeColor(color); });
}

ErrCode PDFW_SetColor(CPdfWriterPage* page, uint32_t color) {
  return Wrt_Call(page, [&] { page->SetColor(color); });
}

ErrCode PDFW_MoveTo(CPdfWriterPage* page, double x, double y) {
  return Wrt_Call(page, [&] { page->MoveTo({x, y}); });
}

ErrCode PDFW_LineTo(CPdfWriterPage* page, double x, double y) {
  return Wrt_Call(page, [&] { return page->LineTo({x, y}); });
}

ErrCode PDFW_Rectangle(CPdfWriterPage* page, double x1, double y1, double x2, double y2) {
  return Wrt_Call(page, [&] { return page->Rectangle({x1, y1, x2, y2}); });
}

ErrCode PDFW_ClosePath(CPdfWriterPage* page) {
  return Wrt_Call(page, [&] { page->ClosePath(); });
}

ErrCode PDFW_StrokePath(CPdfWriterPage* page, bool close) {
  return Wrt_Call(page, [&] { return page->Stroke(close); });
}

ErrCode PDFW_FillPath(CPdfWriterPage* page, bool close, bool stroke, PdfwFillRule rule) {
  return Wrt_Call(page, [&] { return page->Fill(close, stroke, rule); });
}

ErrCode PDFW_ClipPath(CPdfWriterPage* page, PdfwFillRule rule) {
  return Wrt_Call(page, [&] { return page->Clip(rule); });
}

ErrCode PDFW_EndPath(CPdfWriterPage* page) {
  return Wrt_Call(page, [&] { page->EndPath(); });
}

ErrCode PDFW_DrawImage(CPdfWriterPage* page, uint32_t index, double x, double y, double width,
                       double height) {
  return Wrt_Call(page, [&] { return page->DrawXObject(index, {x, y, x + width, y - height}); });
}

ErrCode PDFW_SetFont(CPdfWriterPage* page, int font_id, double size) {
  return Wrt_Call(page, [&] { return page->SetFont(font_id, size); });
}

ErrCode PDFW_GetTextState(CPdfWriterPage* page, TextStateRecord* record) {
  if (!record) return kErrWrtInvalidArgument;
  return Wrt_Call(page, [&] { *record = page->GetTextState(); });
}

ErrCode PDFW_SetTextState(CPdfWriterPage* page, const TextStateRecord& record) {
  return Wrt_Call(page, [&] { return page->SetTextState(record); });
}

ErrCode PDFW_SetTextRenderMode(CPdfWriterPage* page, PdfwRenderMode mode,
                               PdfwRenderMode* previous) {
  return Wrt_Call(page, [&] {
    const PdfwRenderMode before = page->State().render_mode;
    RETURN_IF_FAILED(page->SetTextRenderMode(mode));
    if (previous) *previous = before;
    return static_cast<ErrCode>(before);
  });
}

ErrCode PDFW_DrawTextInRect(CPdfWriterPage* page, const PdfwRect& rect, WStringView text,
                            size_t start, uint32_t text_flags, TextBoxRecord* record) {
  return Wrt_Call(page,
                  [&] { return Cnv_DrawTextInRect(*page, rect, text, start, text_flags, record); });
}
