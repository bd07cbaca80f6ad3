#include "base/scope_exit.h"
#include "base/text/format.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/edit/overlay/content_depth_scanner.h"
#include "pdf/edit/overlay/page_geometry.h"
#include "pdf/edit/overlay/writer_drawing.h"
#include "pdf/edit/pdfe_overlay.h"
#include "pdf/writer/watermark/placement.h"

namespace {

constexpr double kDrawingSide = 720;

ErrCode BuildWatermarkForm(WatermarkRecord record, CPdfDocument* target, CPdfIndirectObject** form,
                           std::u32string* unshown) {
  record.page_set = PdfwPageSet::kAll;
  CWriterDrawing drawing;
  RETURN_IF_FAILED(drawing.Create(kDrawingSide, kDrawingSide));
  const ErrCode added = PDFW_AddWatermark(drawing.Writer(), record);
  RETURN_IF_FAILED(added);
  if (unshown) RETURN_IF_FAILED(PDFW_GetUnshownCharacters(drawing.Writer(), unshown));
  CPdfDictionary* page = nullptr;
  RETURN_IF_FAILED(drawing.Parse(&page));
  CPdfIndirectObject* drawn = Pdf_EnsurePageResources(*page, "XObject").Get("WM1").AsObject();
  if (!drawn) return kErrEditWatermark;
  // Such as a picture read only in part.
  RETURN_IF_FAILED(CWriterDrawing::Import(drawn, target, form));
  return added;
}

ErrCode PlaceForm(const WatermarkRecord& record, CPdfIndirectObject* form, CPdfDictionary& page) {
  const std::optional<PdfRect> box = PdfRect::From(form->Dictionary()->Get("BBox"));
  if (!box) return kErrEditBadStructure;
  PdfRect shown;
  if (Err_Failed(CPdfPage(page).GetShownBox(&shown))) return kErrEditBadPage;
  const CPdfWriterMatrix m = Wrt_PlaceWatermark(record, {box->Width(), box->Height()},
                                                {shown.x0, shown.y1, shown.x1, shown.y0},
                                                Pdf_PageQuarterTurns(CPdfPage(page)));

  // The page's own content goes on as the file holds it, cut or not: only its depth is read here,
  // and a cut is the warning of its scan.
  CContentDepthScanner scanner;
  const ErrCode scanned = scanner.ScanPage(page);
  RETURN_IF_FAILED(scanned);
  // Six decimals, since a large picture is scaled by a small factor.
  std::string text = "q\n";
  for (const double value : {m.a, m.b, m.c, m.d, m.e, m.f}) text += Fmt_RealTrimmed(value) + ' ';
  text += Str_FormatA("cm\n/%s Do\nQ\n", Pdf_AddPageResource(page, form, "XObject", "w"));
  RETURN_IF_FAILED(scanner.WrapPage(&form->Document(), page, record.in_front ? "" : text,
                                    record.in_front ? text : ""));
  return scanned;
}

bool IsValid(const WatermarkRecord& record) {
  if (record.kind > PdfwWatermarkKind::kImage || record.page_set > PdfwPageSet::kRanges)
    return false;
  if (record.page_set == PdfwPageSet::kRanges && record.ranges.empty()) return false;
  return record.kind != PdfwWatermarkKind::kImage || !record.image_path.empty();
}

}  // namespace

ErrCode PDFE_AddWatermark(CPdfEditDocument* document, const WatermarkRecord& record,
                          std::u32string* unshown) {
  return Edt_WithOpenDocument(document, [&] {
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    std::vector<CPdfIndirectObject*> chosen;
    for (size_t i = 0; i < pages->size(); ++i) {
      if (Wrt_IsPageSelected(record, i, pages->size())) chosen.push_back((*pages)[i]);
    }
    if (!IsValid(record) || chosen.empty()) return kErrEditInvalidArgument;

    CProgress progress(document->GetProgressCallback());
    progress.Begin(static_cast<uint32_t>(chosen.size()));
    const CScopeExit finish([&] {
      progress.End();
      document->ReleaseDerived();
    });
    CPdfIndirectObject* form = nullptr;
    const ErrCode built = BuildWatermarkForm(record, &document->Pdf(), &form, unshown);
    RETURN_IF_FAILED(built);
    for (CPdfIndirectObject* page : chosen) {
      const ErrCode placed = PlaceForm(record, form, *page->Dictionary());
      RETURN_IF_FAILED(placed);
      if (placed != kOk) document->NoteCutContent(page);
      if (!progress.Step()) return kErrEditCancelled;
    }
    return built;
  });
}
