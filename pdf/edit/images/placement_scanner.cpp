#include "pdf/edit/images/placement_scanner.h"

#include "base/error_registry.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/model/indirect_object.h"

namespace {

constexpr size_t kMaxPlacements = 100000;
constexpr std::string_view kTooManyPlacements =
    "it draws pictures more than 100000 times, and the drawings after that are left out";

// Annotation flags under which a viewer shows nothing of an annotation.
constexpr int64_t kAnnotationHidden = 2;
constexpr int64_t kAnnotationNoView = 32;

bool IsImage(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  return dictionary && dictionary->Get("Subtype").AsName() == "Image";
}

// The appearance that a viewer shows: the normal one, or of several, the one of the state the
// annotation is in.
CPdfIndirectObject* ShownAppearance(const CPdfDictionary& annotation) {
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
std::optional<CPdfMatrix> FitToRect(const CPdfDictionary& annotation,
                                    const CPdfDictionary& appearance) {
  const auto rect = PdfRect::From(annotation.Get("Rect"));
  const auto box = PdfRect::From(appearance.Get("BBox"));
  if (!rect || !box) return std::nullopt;
  const PdfRect to = rect->Normalised();
  const PdfRect from = Edt_ReadFormMatrix(appearance).TransformRect(box->Normalised());
  if (from.Width() <= 0 || from.Height() <= 0) return std::nullopt;
  const double x_scale = to.Width() / from.Width();
  const double y_scale = to.Height() / from.Height();
  return CPdfMatrix{x_scale, 0, 0, y_scale, to.x0 - from.x0 * x_scale, to.y0 - from.y0 * y_scale};
}

}  // namespace

void CPlacementScanner::Scan(ByteSpan content, CPdfDictionary* resources, CPdfMatrix matrix) {
  std::vector<CPdfMatrix> saved;
  CContentReader reader(content, resources, colors_);
  for (auto op = reader.Next(); op != PdfOperatorCode::kNone && !is_full_; op = reader.Next()) {
    if (op == PdfOperatorCode::kSave) {
      saved.push_back(matrix);
    } else if (op == PdfOperatorCode::kRestore && !saved.empty()) {
      matrix = saved.back();
      saved.pop_back();
    } else if (op == PdfOperatorCode::kConcatMatrix) {
      matrix.Concat(reader.GetMatrix().value_or(CPdfMatrix()));
    } else if (op == PdfOperatorCode::kBeginImage) {
      ++inline_pictures_;
    } else if (op == PdfOperatorCode::kPaintXObject) {
      const std::string_view name = reader.Operand().AsName().value_or("");
      Paint(Edt_FindResource(resources, "XObject", name).AsObject(), matrix);
    }
  }
}

void CPlacementScanner::ScanAnnotations(const CPdfDictionary& page, const CPdfMatrix& rotation) {
  const CPdfArray* annotations = page.Get("Annots").AsArray();
  if (!annotations) return;
  for (const CPdfObject& entry : *annotations) {
    const CPdfDictionary* annotation = entry.AsDictionary();
    CPdfIndirectObject* appearance = annotation ? ShownAppearance(*annotation) : nullptr;
    if (!appearance || !appearance->Dictionary()) continue;
    if (auto matrix = FitToRect(*annotation, *appearance->Dictionary())) {
      matrix->Multiply(rotation);
      RunForm(appearance, *matrix, FormStreams::kAnyContent);
    }
  }
}

ErrCode CPlacementScanner::LeftOut() const {
  return is_full_ ? Err_FailWith(kWarnEditLeftOut, std::string(kTooManyPlacements)) : kOk;
}

void CPlacementScanner::Paint(CPdfIndirectObject* object, CPdfMatrix matrix) {
  if (!IsImage(object)) return RunForm(object, matrix, FormStreams::kNamedForms);
  // What comes after this could only be left out.
  if (placements_->size() == kMaxPlacements) {
    is_full_ = true;
    return;
  }
  placements_->push_back({Edt_ToPlacement(matrix), add_image_(object)});
}

void CPlacementScanner::RunForm(CPdfIndirectObject* object, CPdfMatrix matrix,
                                FormStreams streams) {
  forms_.Run(
      object,
      [&](const FormContent& form) {
        matrix.Concat(form.matrix);
        Scan(form.data, form.resources ? form.resources : page_resources_, matrix);
      },
      streams);
}
