#include <algorithm>

#include "base/checked_math.h"
#include "base/scope_exit.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/edit/navigation/link_fixer.h"
#include "pdf/edit/overlay/content_depth_scanner.h"
#include "pdf/edit/overlay/page_geometry.h"

namespace {

constexpr uint32_t kHorizontalBits = 0x0F;
constexpr uint32_t kVerticalBits = 0xF0;

// What the page shows, its media box cut by its crop box, and the matrix that shows it upright.
// A page laid over another fits what that one shows, and brings nothing that its own crop hid.
struct PageFrame {
  PdfRect box;
  CPdfMatrix upright;

  ErrCode Read(CPdfDictionary& dictionary) {
    const CPdfPage page(dictionary);
    RETURN_IF_FAILED(page.GetShownBox(&box));
    upright = Pdf_PageRotationMatrix(Pdf_PageQuarterTurns(page), box);
    return box.Width() > 0 && box.Height() > 0 ? kOk : kErrEditBadPage;
  }
  PdfRect Shown() const { return upright.TransformRect(box); }
};

// From the upright form to the target page.
CPdfMatrix ComputePlacement(const PageFrame& target, const PdfRect& form, uint32_t placement) {
  const PdfRect page = target.Shown();
  const uint32_t horizontal = placement & kHorizontalBits, vertical = placement & kVerticalBits;
  CPdfMatrix matrix;
  if (horizontal == kEditPlaceFitWidth) matrix.a = page.Width() / form.Width();
  if (vertical == kEditPlaceFitHeight) matrix.d = page.Height() / form.Height();
  if (horizontal == kEditPlaceFitWidth && vertical == kEditPlaceFitHeight &&
      (placement & kEditPlaceKeepProportions)) {
    matrix.a = matrix.d = std::min(matrix.a, matrix.d);
  }
  const auto share = [](uint32_t side, uint32_t near, uint32_t far) {
    return side == near ? 0 : (side == far ? 1 : 0.5);
  };
  matrix.e =
      (page.Width() - form.Width() * matrix.a) * share(horizontal, kEditPlaceLeft, kEditPlaceRight);
  matrix.f =
      (page.Height() - form.Height() * matrix.d) * share(vertical, kEditPlaceBottom, kEditPlaceTop);
  CPdfMatrix to_page = target.upright;
  to_page.Invert();
  matrix.Multiply(to_page);
  return matrix;
}

std::string MakePlacementText(const CPdfMatrix& matrix, std::string_view name) {
  std::string text = "q\n";
  for (const double number : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f})
    text += Fmt_RealTrimmed(number) + " ";
  return text + "cm\n/" + std::string(name) + " Do\nQ\n";
}

// One PDFE_ImportPages call. Each source page becomes one form, however often it is placed.
class CPageImporter {
 public:
  CPageImporter(CPdfEditDocument& target, CPdfEditDocument& source, CPdfDestResolver* resolver)
      : target_(target),
        source_(source),
        links_(resolver, CPdfLinkFixer::Policy::kLeave, [](CPdfIndirectObject*) { return false; }),
        importer_(&target.Pdf(), [this, resolver](CPdfIndirectObject* object) {
          return !resolver->GetPageIndex(object) && !links_.IsDead(object) &&
                 !Pdf_IsDocumentStructure(object);
        }) {}

  ErrCode Place(const PageOverlayRecord& record) {
    CPdfIndirectObject* page = nullptr;
    const ErrCode found = target_.GetPage(record.target_page, &page);
    if (found == kErrEditWrongPage) return kOk;
    RETURN_IF_FAILED(found);
    const auto [place, is_new] = forms_.try_emplace(record.source_page);
    PageFormEntry& entry = place->second;
    if (is_new) entry.code = PageToForm(record.source_page, &entry);
    if (!entry.form) return entry.code;

    CPdfDictionary& dictionary = *page->Dictionary();
    PageFrame frame;
    CContentDepthScanner scanner;
    RETURN_IF_FAILED(frame.Read(dictionary));
    // The page's own content goes on as the file holds it, cut or not: only its depth is read here.
    const ErrCode scanned = scanner.ScanPage(dictionary);
    RETURN_IF_FAILED(scanned);
    if (scanned != kOk) target_.NoteCutContent(page);
    CPdfMatrix matrix = ComputePlacement(frame, entry.frame.Shown(), record.placement);
    const std::string text = MakePlacementText(matrix, AddFormResource(dictionary, entry.form));
    const bool on_top = (record.placement & kEditPlaceOnTop) != 0;
    RETURN_IF_FAILED(
        scanner.WrapPage(&target_.Pdf(), dictionary, on_top ? "" : text, on_top ? text : ""));
    ErrCode annotations = entry.has_annotations ? kWarnEditAnnotationsLeftOut : kOk;
    if (!(record.placement & kEditPlaceContentOnly)) {
      matrix.Concat(entry.frame.upright);
      annotations = CopyAnnotations(entry.annotations, matrix, dictionary);
    }
    // The placed page's content stream that ends early is said before its annotations left out.
    return Err_Failed(annotations) || entry.code == kOk ? annotations : entry.code;
  }

 private:
  struct PageFormEntry {
    ErrCode code = kOk;
    CPdfIndirectObject* form = nullptr;  // null also for a page without content
    PageFrame frame;
    std::vector<CPdfIndirectObject*> annotations;
    bool has_annotations = false;  // counting those held as direct dictionaries
  };

  ErrCode PageToForm(uint32_t index, PageFormEntry* entry) {
    CPdfIndirectObject* object = nullptr;
    RETURN_IF_FAILED(source_.GetPage(index, &object));
    CPdfDictionary& page = *object->Dictionary();
    Bytes content;
    const ErrCode read = Pdf_ReadPageContent(page, &content);
    RETURN_IF_FAILED(read);
    if (content.empty()) return read;
    RETURN_IF_FAILED(entry->frame.Read(page));

    CPdfDictionary form = {{"Type", CPdfObject::Name("XObject")},
                           {"Subtype", CPdfObject::Name("Form")},
                           {"FormType", CPdfObject::Integer(1)},
                           {"BBox", entry->frame.box.ToArray()}};
    if (entry->frame.upright != CPdfMatrix()) form.Set("Matrix", entry->frame.upright.ToArray());
    if (const CPdfDictionary* resources = CPdfPage(page).GetResources()) {
      RETURN_IF_FAILED(importer_.ImportValue(*resources, &form.Set("Resources", {})));
    }
    links_.FixPageAnnotations(page);
    if (const CPdfArray* annotations = page.Get("Annots").AsArray()) {
      for (const CPdfObject& annotation : *annotations) {
        if (!annotation.AsDictionary()) continue;
        entry->has_annotations = true;
        if (annotation.GetReference()) entry->annotations.push_back(annotation.GetReference());
      }
    }
    RETURN_IF_FAILED(
        Pdf_NewStreamObject(&target_.Pdf(), std::move(form), std::move(content), &entry->form));
    return read;
  }

  std::string AddFormResource(CPdfDictionary& page, CPdfIndirectObject* form) {
    CPdfDictionary& objects = Pdf_EnsurePageResources(page, "XObject");
    for (size_t& number = last_numbers_[&objects];; ++number) {
      const std::string name = "Ovl" + std::to_string(number);
      if (!objects.Find(name)) objects.SetReference(name, form);
      if (objects.Get(name).GetReference() == form) return name;
    }
  }

  // Every placement gets annotations of its own; what they refer to is shared.
  ErrCode CopyAnnotations(std::span<CPdfIndirectObject* const> annotations,
                          const CPdfMatrix& matrix, CPdfDictionary& page) {
    for (CPdfIndirectObject* annotation : annotations) importer_.Forget(annotation);
    for (CPdfIndirectObject* annotation : annotations) {
      CPdfIndirectObject* copy = nullptr;
      RETURN_IF_FAILED(importer_.ImportObject(annotation, &copy));
      if (!copy || !copy->Dictionary()) continue;
      if (const auto rect = PdfRect::From(annotation->Dictionary()->Get("Rect"))) {
        copy->Dictionary()->Set("Rect", matrix.TransformRect(*rect).ToArray());
      }
      Pdf_GetOwnArray(page, "Annots").push_back(CPdfObject::Reference(copy));
    }
    return kOk;
  }

  CPdfEditDocument& target_;
  CPdfEditDocument& source_;
  CPdfLinkFixer links_;
  CPdfImporter importer_;
  std::unordered_map<uint32_t, PageFormEntry> forms_;
  std::unordered_map<const CPdfDictionary*, size_t> last_numbers_;
};

}  // namespace

ErrCode PDFE_ImportPages(CPdfEditDocument* target, CPdfEditDocument* source,
                         std::span<const PageOverlayRecord> records) {
  return Edt_WithOpenDocument(target, [&] {
    if (!source || source == target || !source->IsOpen() || records.empty())
      return kErrEditInvalidArgument;
    CPdfDestResolver* resolver = nullptr;
    RETURN_IF_FAILED(source->GetDestResolver(&resolver));
    target->ReleaseDerived();
    CPageImporter importer(*target, *source, resolver);
    CProgress& progress = target->Pdf().Progress();
    progress.Begin(ClampCast<uint32_t>(records.size()));
    const CScopeExit end([&] { progress.End(); });
    ErrCode result = kOk;
    for (const PageOverlayRecord& record : records) {
      if (!progress.Step()) return kErrEditCancelled;
      const ErrCode code = importer.Place(record);
      if (Err_Succeeded(result) && code != kOk) result = code;
    }
    return result;
  });
}
