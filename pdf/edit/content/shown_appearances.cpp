#include "pdf/edit/content/shown_appearances.h"

#include "pdf/edit/content/form_runner.h"
#include "pdf/edit/text/optional_content.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/model/page.h"

namespace {

// Annotation flags under which a viewer shows nothing of an annotation, and the one of an
// annotation that keeps upright however its page turns.
constexpr int64_t kAnnotationHidden = 2;
constexpr int64_t kAnnotationNoView = 32;
constexpr int64_t kAnnotationNoRotate = 16;

CPdfIndirectObject* ShownForm(const CPdfDictionary& annotation) {
  if (annotation.Get("F").AsInteger().value_or(0) & (kAnnotationHidden | kAnnotationNoView))
    return nullptr;
  const CPdfDictionary* appearances = annotation.Get("AP").AsDictionary();
  if (!appearances) return nullptr;
  const CPdfObject& normal = appearances->Get("N");
  if (CPdfIndirectObject* stream = normal.AsObject(); stream && stream->Stream()) return stream;
  const CPdfDictionary* states = normal.AsDictionary();
  const auto state = annotation.Get("AS").AsName();
  return states && state ? states->Get(*state).AsObject() : nullptr;
}

// Fits the appearance's box, as its own matrix maps it, into the annotation's rectangle; that
// matrix comes after the form's.
std::optional<CPdfMatrix> FitToRect(const PdfRect& rect, const CPdfDictionary& appearance) {
  const auto box = PdfRect::From(appearance.Get("BBox"));
  if (!box) return std::nullopt;
  const PdfRect from = Edt_ReadFormMatrix(appearance).TransformRect(box->Normalised());
  if (from.Width() <= 0 || from.Height() <= 0) return std::nullopt;
  const double x_scale = rect.Width() / from.Width();
  const double y_scale = rect.Height() / from.Height();
  return CPdfMatrix{
      x_scale, 0, 0, y_scale, rect.x0 - from.x0 * x_scale, rect.y0 - from.y0 * y_scale};
}

// An annotation that does not turn with its page is turned back about the upper left corner of its
// rectangle, which stays where the page puts it.
void KeepUpright(const CPdfDictionary& annotation, CPdfDictionary& page, const PdfRect& rect,
                 CPdfMatrix* matrix) {
  int degrees = 0;
  if (!(annotation.Get("F").AsInteger().value_or(0) & kAnnotationNoRotate) ||
      Err_Failed(CPdfPage(page).GetRotate(&degrees))) {
    return;
  }
  const int turns = (degrees / 90 % 4 + 4) % 4;
  const double cosines[] = {1, 0, -1, 0};
  const double cosine = cosines[turns];
  const double sine = cosines[(turns + 3) % 4];
  matrix->Multiply({.e = -rect.x0, .f = -rect.y1});
  matrix->Multiply({cosine, sine, -sine, cosine, rect.x0, rect.y1});
}

bool Overlaps(const PdfRect& a, const PdfRect& b) {
  return std::max(a.x0, b.x0) < std::min(a.x1, b.x1) && std::max(a.y0, b.y0) < std::min(a.y1, b.y1);
}

}  // namespace

std::vector<ShownAppearance> Edt_ShownAppearances(CPdfDictionary& page,
                                                  const COptionalContent& optional_content) {
  std::vector<ShownAppearance> shown;
  const CPdfArray* annotations = page.Get("Annots").AsArray();
  if (!annotations) return shown;
  // A page without a media box is shown at Letter size.
  PdfRect page_box = {0, 0, 612, 792};
  CPdfPage(page).GetShownBox(&page_box);
  for (const CPdfObject& entry : *annotations) {
    const CPdfDictionary* annotation = entry.AsDictionary();
    CPdfIndirectObject* form = annotation ? ShownForm(*annotation) : nullptr;
    const auto rect = annotation ? PdfRect::From(annotation->Get("Rect")) : std::nullopt;
    if (!form || !form->Dictionary() || !rect || optional_content.Hides(annotation->Get("OC")) ||
        !Overlaps(rect->Normalised(), page_box.Normalised())) {
      continue;
    }
    if (auto matrix = FitToRect(rect->Normalised(), *form->Dictionary())) {
      KeepUpright(*annotation, page, rect->Normalised(), &*matrix);
      shown.push_back({form, *matrix});
    }
  }
  return shown;
}
