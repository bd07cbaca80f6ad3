#include "pdf/edit/images/image_catalog.h"

#include <algorithm>

#include "base/error_registry.h"
#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/images/image_objects.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/model/indirect_object.h"

namespace {

constexpr size_t kMaxPlacements = 100000;
constexpr std::string_view kTooManyPlacements =
    "it draws pictures more than 100000 times, and the drawings after that are left out";

bool IsImage(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  return dictionary && dictionary->Get("Subtype").AsName() == "Image";
}

// Whether these resources, or those of the forms that they hold, hold a picture object.
bool HoldsPicture(const CPdfDictionary* resources, int depth = 0) {
  constexpr int kDeepest = 4;
  const CPdfDictionary* objects = resources ? resources->Get("XObject").AsDictionary() : nullptr;
  if (!objects || depth > kDeepest) return false;
  for (const CPdfDictEntry& entry : *objects) {
    if (IsImage(entry.value.AsObject())) return true;
    const CPdfDictionary* form = entry.value.AsDictionary();
    if (form && HoldsPicture(form->Get("Resources").AsDictionary(), depth + 1)) return true;
  }
  return false;
}

// Whether an annotation's appearance, a stream or a dictionary of the streams of its states, holds
// a picture.
bool AppearanceHoldsPicture(const CPdfObject& annotation) {
  const CPdfDictionary* dictionary = annotation.AsDictionary();
  const CPdfDictionary* appearances = dictionary ? dictionary->Get("AP").AsDictionary() : nullptr;
  const CPdfDictionary* normal = appearances ? appearances->Get("N").AsDictionary() : nullptr;
  if (!normal) return false;
  if (HoldsPicture(normal->Get("Resources").AsDictionary())) return true;
  for (const CPdfDictEntry& state : *normal) {
    const CPdfDictionary* stream = state.value.AsDictionary();
    if (stream && HoldsPicture(stream->Get("Resources").AsDictionary())) return true;
  }
  return false;
}

// Pictures that the page shows where extraction does not follow it: in the appearances of its
// annotations, in its tiling patterns and in the glyphs of its Type3 fonts.
bool HoldsUnfollowedPictures(CPdfIndirectObject* page) {
  const CPdfDictionary* dictionary = page->Dictionary();
  if (!dictionary) return false;
  if (const CPdfArray* annotations = dictionary->Get("Annots").AsArray()) {
    if (std::ranges::any_of(*annotations, AppearanceHoldsPicture)) return true;
  }
  bool found = false;
  const auto look = [&found](const CPdfObject& entry) {
    const CPdfDictionary* holder = entry.AsDictionary();
    found = found || (holder && HoldsPicture(holder->Get("Resources").AsDictionary()));
  };
  CResourceWalk patterns("Pattern", look);
  patterns.WalkPage(page);
  CResourceWalk fonts("Font", [&](const CPdfObject& entry) {
    const CPdfDictionary* font = entry.AsDictionary();
    if (font && font->Get("Subtype").AsName() == "Type3") look(entry);
  });
  fonts.WalkPage(page);
  return found;
}

}  // namespace

// Follows only the matrix, and notes it at every image.
class CImageCatalog::CPlacementScanner {
 public:
  CPlacementScanner(CImageCatalog* catalog, const PageContent& page,
                    std::vector<ImagePlacement>* placements)
      : catalog_(catalog), page_(page), placements_(placements) {}

  void Scan(ByteSpan content, CPdfDictionary* resources, CPdfMatrix matrix) {
    std::vector<CPdfMatrix> saved;
    CContentReader reader(content, resources, colors_);
    for (auto op = reader.Next(); op != PdfOperatorCode::kNone; op = reader.Next()) {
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
        // What comes after this could only be left out.
        if (placements_->size() == kMaxPlacements) {
          is_full_ = true;
          return;
        }
        const std::string_view name = reader.Operand().AsName().value_or("");
        Paint(Edt_FindResource(resources, "XObject", name).AsObject(), matrix);
      }
    }
  }

  // kWarnEditLeftOut once the page has drawn more pictures than are kept.
  ErrCode LeftOut() const {
    return is_full_ ? Err_FailWith(kWarnEditLeftOut, std::string(kTooManyPlacements)) : kOk;
  }
  // Inline pictures are not extracted; a page that draws nothing else says so.
  bool DrawsOnlyInlinePictures() const { return inline_pictures_ != 0 && placements_->empty(); }

 private:
  void Paint(CPdfIndirectObject* object, CPdfMatrix matrix) {
    if (IsImage(object)) {
      placements_->push_back({Edt_ToPlacement(matrix), catalog_->AddImage(object)});
      return;
    }
    catalog_->forms_.Run(object, [&](const FormContent& form) {
      matrix.Concat(form.matrix);
      Scan(form.data, form.resources ? form.resources : page_.resources, matrix);
    });
  }

  CImageCatalog* catalog_;
  const PageContent& page_;
  std::vector<ImagePlacement>* placements_;
  // For the colour spaces that inline pictures name, which tell how long their data is.
  CPdfColorCache colors_;
  bool is_full_ = false;
  size_t inline_pictures_ = 0;
};

CImageCatalog::CImageCatalog(std::vector<CPdfIndirectObject*> pages) : pages_(std::move(pages)) {
  CResourceWalk walk("XObject", [this](const CPdfObject& entry) {
    if (IsImage(entry.AsObject())) AddImage(entry.AsObject());
  });
  for (CPdfIndirectObject* page : pages_) walk.WalkPage(page);
}

ErrCode CImageCatalog::GetPlacements(size_t page, std::span<const ImagePlacement>* placements) {
  if (page >= pages_.size()) return kErrEditWrongPage;
  const auto [entry, is_new] = placements_.try_emplace(page);
  const ErrCode scanned = is_new ? ScanPage(pages_[page], &entry->second) : kOk;
  *placements = entry->second;
  if (Err_Failed(scanned) || scanned == kWarnEditLeftOut ||
      scanned == kWarnEditInlinePicturesOnly || scanned == kWarnEditUnfollowedPicturesOnly) {
    return scanned;
  }
  return is_new && placements->empty() ? kWarnEditNoImages : kOk;
}

ErrCode CImageCatalog::GetImage(int32_t id, ImagePagePtr* image) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  return Edt_DecodeImage(images_[id], image);
}

ErrCode CImageCatalog::OpenImageRows(int32_t id, PdfImageRowsDone done, ImagePagePtr* image) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  return Edt_OpenImageRows(images_[id], std::move(done), image);
}

ErrCode CImageCatalog::DescribeImage(int32_t id, uint32_t* width, uint32_t* height,
                                     PagePixelType* pixels) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  return Edt_DescribeImage(images_[id], width, height, pixels);
}

ErrCode CImageCatalog::GetObjectNumber(int32_t id, uint32_t* number) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  *number = images_[id]->Location().number;
  return kOk;
}

ErrCode CImageCatalog::FindByObjectNumber(CPdfDocument& pdf, uint32_t number, int32_t* id) {
  CPdfIndirectObject* object = number == 0 ? nullptr : pdf.GetObject(number);
  if (!IsImage(object)) return kErrEditImageNumber;
  *id = AddImage(object);
  return kOk;
}

int32_t CImageCatalog::AddImage(CPdfIndirectObject* image) {
  const auto [entry, is_new] = ids_.emplace(image, images_.size());
  if (is_new) images_.push_back(image);
  return entry->second;
}

ErrCode CImageCatalog::ScanPage(CPdfIndirectObject* page, std::vector<ImagePlacement>* placements) {
  PageContent content;
  if (Err_Failed(content.Read(page)) || content.stream_count == 0) return kErrEditBadPage;
  // A document without image objects is scanned all the same for the pictures drawn inline.
  forms_.BeginPage();
  CPlacementScanner scanner(this, content, placements);
  scanner.Scan(content.data, content.resources, content.rotation);
  if (Err_Failed(content.lost)) return content.lost;
  if (Err_Failed(forms_.Lost())) return forms_.Lost();
  if (scanner.LeftOut() != kOk) return scanner.LeftOut();
  if (forms_.LeftOut() != kOk) return forms_.LeftOut();
  if (scanner.DrawsOnlyInlinePictures()) return kWarnEditInlinePicturesOnly;
  return placements->empty() && HoldsUnfollowedPictures(page) ? kWarnEditUnfollowedPicturesOnly
                                                              : kOk;
}
