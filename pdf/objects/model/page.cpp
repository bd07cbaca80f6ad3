#include "pdf/objects/model/page.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "base/checked_math.h"
#include "pdf/objects/model/document.h"

std::vector<CPdfDictionary*> Pdf_GetLineage(CPdfDictionary* node) {
  std::vector<CPdfDictionary*> lineage;
  for (std::unordered_set<CPdfDictionary*> met; node && met.insert(node).second;
       node = node->Get("Parent").AsDictionary()) {
    lineage.push_back(node);
  }
  return lineage;
}

// A page tree may be of any depth. A Parent chain that loops is found by Brent's method: the
// node met after a number of steps that doubles each time is held, and the walk stops where it
// comes back to it, which takes at most twice the chain's length and no memory of the others.
const CPdfObject& CPdfPage::FindInherited(std::string_view key) const {
  if (node_.Has(key)) return node_.Get(key);
  // The entries that pages inherit are looked up through what the document knows of the tree.
  const auto kind = std::ranges::find(kPdfInheritedKeys, key);
  CPdfIndirectObject* parent = node_.Get("Parent").AsObject();
  if (kind != std::end(kPdfInheritedKeys) && parent) {
    const size_t index = static_cast<size_t>(kind - std::begin(kPdfInheritedKeys));
    CPdfIndirectObject* holder = parent->Document().FindInheritingNode(parent, index);
    return holder ? holder->Dictionary()->Get(key) : Pdf_MissingValue();
  }
  const CPdfDictionary* held = nullptr;
  size_t steps = 0;
  for (const CPdfDictionary* node = &node_; node && node != held;
       node = node->Get("Parent").AsDictionary()) {
    if (node->Has(key)) return node->Get(key);
    if (std::has_single_bit(++steps)) held = node;
  }
  return Pdf_MissingValue();
}

ErrCode CPdfPage::GetRotate(int* degrees) const {
  *degrees = 0;
  const CPdfObject& value = FindInherited("Rotate");
  if (value.IsNull()) return kWarnPdfNotSet;
  // Some writers give the angle as a real, such as 90.0.
  const std::optional<double> angle = value.AsNumber();
  if (!angle) return kErrPdfWrongKind;
  *degrees = RoundCast<int>(*angle) / 90 * 90;
  return *degrees == *angle ? kOk : kWarnPdfValueAdjusted;
}

ErrCode CPdfPage::GetBox(std::string_view key, PdfRect* box) const {
  const CPdfObject& value = FindInherited(key);
  if (value.IsNull()) return kErrPdfRequiredMissing;
  const std::optional<PdfRect> rect = PdfRect::From(value);
  if (!rect) return kErrPdfWrongKind;
  *box = rect->Normalised();
  return kOk;
}

ErrCode CPdfPage::GetCropBox(PdfRect* box) const {
  const ErrCode code = GetBox("CropBox", box);
  return code == kErrPdfRequiredMissing ? GetMediaBox(box) : code;
}

ErrCode CPdfPage::GetShownBox(PdfRect* box) const {
  RETURN_IF_FAILED(GetMediaBox(box));
  PdfRect crop;
  if (Err_Failed(GetBox("CropBox", &crop))) return kOk;
  const PdfRect shown = {std::max(box->x0, crop.x0), std::max(box->y0, crop.y0),
                         std::min(box->x1, crop.x1), std::min(box->y1, crop.y1)};
  if (shown.Width() > 0 && shown.Height() > 0) *box = shown;
  return kOk;
}

ErrCode CPdfPage::GetContents(std::vector<CPdfIndirectObject*>* streams) const {
  const CPdfObject& contents = node_.Get("Contents");
  const CPdfArray* array = contents.AsArray();
  for (const CPdfObject& element :
       array ? std::span(*array) : std::span<const CPdfObject>(&contents, 1)) {
    const CPdfObject* value = nullptr;
    CPdfIndirectObject* object = nullptr;
    RETURN_IF_FAILED(element.Dereference(&value, &object));
    if (value->IsNull()) continue;
    if (!object || !object->Stream()) return kErrPdfWrongKind;
    streams->push_back(object);
  }
  return kOk;
}
