#include <algorithm>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/edit/overlay/page_geometry.h"
#include "pdf/edit/overlay/writer_drawing.h"
#include "pdf/edit/pdfe_overlay.h"

namespace {

constexpr size_t kByteRangeRoom = 34;
constexpr int64_t kSignaturesExistAppendOnly = 3;

// The signature that a document waits to be saved with.
class CPageSignature {
 public:
  using Arranger = std::function<ErrCode(CPdfWriterDocument*)>;

  ErrCode Create(const PdfRect& page, const Arranger& arrange);
  ErrCode ImportWidget(CPdfDocument* target, CPdfIndirectObject** widget);
  ErrCode OnSavePhase(PdfSavePhase phase, CPdfDocWriter& writer);

 private:
  ErrCode WriteDictionary(CPdfDocWriter& writer);
  ErrCode FillPlaceholders(CStream& file);

  CWriterDrawing drawing_;
  size_t signature_size_ = 0;
  CPdfIndirectObject* signature_object_ = nullptr;
  int64_t byte_range_offset_ = 0;
  int64_t contents_offset_ = 0;  // of its "<"
};

ErrCode CPageSignature::Create(const PdfRect& page, const Arranger& arrange) {
  RETURN_IF_FAILED(drawing_.Create(page.Width(), page.Height()));
  RETURN_IF_FAILED(arrange(drawing_.Writer()));
  const ErrCode size = PDFW_GetSignatureSize(drawing_.Writer());
  RETURN_IF_FAILED(size);
  signature_size_ = size;
  return kOk;
}

ErrCode CPageSignature::ImportWidget(CPdfDocument* target, CPdfIndirectObject** widget) {
  CPdfDictionary* page = nullptr;
  RETURN_IF_FAILED(drawing_.Parse(&page));
  RETURN_IF_FAILED(
      CWriterDrawing::Import(page->EnsureArray("Annots").Get(0).AsObject(), target, widget));
  signature_object_ = Pdf_DictGetReferenced(*(*widget)->Dictionary(), "V");
  if (!signature_object_) return kErrEditInternal;
  signature_object_->Dictionary()->Remove("ByteRange");
  signature_object_->Dictionary()->Remove("Contents");
  return kOk;
}

ErrCode CPageSignature::OnSavePhase(PdfSavePhase phase, CPdfDocWriter& writer) {
  if (phase == PdfSavePhase::kAfterEncrypt) return WriteDictionary(writer);
  return phase == PdfSavePhase::kAfterEnd ? FillPlaceholders(writer.Output()) : kOk;
}

// Contents is the one string that is never encrypted.
ErrCode CPageSignature::WriteDictionary(CPdfDocWriter& writer) {
  std::string text = writer.TextOfObject(signature_object_);
  text.erase(text.rfind(">>"));
  text += "\n/ByteRange [";
  byte_range_offset_ = std::ssize(text);
  text.append(kByteRangeRoom, ' ').append("]\n/Contents ");
  contents_offset_ = std::ssize(text);
  text.append("<").append(2 * signature_size_, '0').append(">\n>>");

  int64_t start = 0;
  RETURN_IF_FAILED(writer.WriteVerbatimObject(signature_object_, text, &start));
  byte_range_offset_ += start;
  contents_offset_ += start;
  return kOk;
}

ErrCode CPageSignature::FillPlaceholders(CStream& file) {
  const int64_t end = file.GetPosition();
  const int64_t resume = contents_offset_ + 2 * static_cast<int64_t>(signature_size_) + 2;
  const PdfwByteRange range{0, contents_offset_, resume, end - resume};
  const std::string numbers = Str_FormatA("0 %d %d %d", range[1], range[2], range[3]);
  if (numbers.size() > kByteRangeRoom) return kErrWrtTooLarge;
  RETURN_IF_FAILED(file.SeekTo(byte_range_offset_));
  RETURN_IF_FAILED(file.WriteText(numbers));

  Bytes signature;
  RETURN_IF_FAILED(PDFW_SignData(drawing_.Writer(), &signature, file, range));
  if (signature.size() > signature_size_) return kErrWrtTooLarge;
  RETURN_IF_FAILED(file.SeekTo(contents_offset_ + 1));
  RETURN_IF_FAILED(file.WriteText(Str_ToHex(signature)));
  return file.SeekTo(end).Code();
}

// The signature is laid out on the page as it is shown, with the origin at the lower left corner
// of its crop box; this moves the widget to the page as it is stored.
ErrCode PlaceOnPage(CPdfDictionary& widget, const CPdfPage& page, const PdfRect& shown) {
  const int quarter_turns = Pdf_PageQuarterTurns(page);
  CPdfMatrix matrix = Pdf_PageRotationMatrix(quarter_turns, shown);
  matrix.Invert();

  const std::optional<PdfRect> rect = PdfRect::From(widget.Get("Rect"));
  CPdfDictionary* appearance = widget.EnsureDictionary("AP").Get("N").AsDictionary();
  if (!rect || !appearance) return kErrEditInternal;
  widget.Set("Rect", matrix.TransformRect(*rect).ToArray());
  matrix.e = matrix.f = 0;
  if (quarter_turns != 0) appearance->Set("Matrix", matrix.ToArray());
  return kOk;
}

// Fields of one name would be taken for one field.
void GiveFreeName(CPdfDictionary& widget, const CPdfArray& fields) {
  const auto has_same_name = [&widget](const CPdfObject& field) {
    return field.AsDictionary() && field.AsDictionary()->Get("T").Direct().Equals(widget.Get("T"));
  };
  for (int number = 1; std::ranges::any_of(fields, has_same_name); ++number) {
    widget.Set("T", CPdfObject::String(Str_FormatA("Signature%d", number)));
  }
}

void AddToAcroForm(CPdfDocument& pdf, CPdfIndirectObject* widget) {
  CPdfDictionary& catalog = *pdf.Catalog();
  if (!Pdf_DictGetReferenced(catalog, "AcroForm")) {
    catalog.SetReference("AcroForm", pdf.NewObject(catalog.EnsureDictionary("AcroForm")));
  }
  CPdfDictionary& form = catalog.EnsureDictionary("AcroForm");
  form.Set("SigFlags", CPdfObject::Integer(form.Get("SigFlags").AsInteger().value_or(0) |
                                           kSignaturesExistAppendOnly));
  CPdfArray& fields = Pdf_GetOwnArray(form, "Fields");
  GiveFreeName(*widget->Dictionary(), fields);
  fields.push_back(CPdfObject::Reference(widget));
}

ErrCode Sign(CPdfEditDocument* document, uint32_t index, const CPageSignature::Arranger& arrange) {
  if (document && document->save.signature_hook) return kErrEditAlreadySigned;
  return Edt_WithOpenDocument(document, [&] {
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    if (index >= pages->size()) return kErrEditBadIndex;
    if (!document->Pdf().Catalog()) return kErrEditInternal;
    CPdfDictionary& page = *(*pages)[index]->Dictionary();
    PdfRect box;
    RETURN_IF_FAILED(CPdfPage(page).GetShownBox(&box));
    const PdfRect shown =
        Pdf_PageRotationMatrix(Pdf_PageQuarterTurns(CPdfPage(page)), box).TransformRect(box);

    const auto signature = std::make_shared<CPageSignature>();
    RETURN_IF_FAILED(signature->Create(shown, arrange));
    CPdfIndirectObject* widget = nullptr;
    RETURN_IF_FAILED(signature->ImportWidget(&document->Pdf(), &widget));
    RETURN_IF_FAILED(PlaceOnPage(*widget->Dictionary(), CPdfPage(page), box));

    widget->Dictionary()->SetReference("P", (*pages)[index]);
    Pdf_GetOwnArray(page, "Annots").push_back(CPdfObject::Reference(widget));
    AddToAcroForm(document->Pdf(), widget);
    document->save.signature_hook = std::bind_front(&CPageSignature::OnSavePhase, signature);
    return kOk;
  });
}

}  // namespace

ErrCode PDFE_SignWithStoreCertificate(CPdfEditDocument* document, const _CERT_CONTEXT* certificate,
                                      uint32_t page, const PdfwSignatureInfo& info) {
  return Sign(document, page, [&](CPdfWriterDocument* writer) {
    return PDFW_SignWithStoreCertificate(writer, certificate, nullptr, info);
  });
}

ErrCode PDFE_SignWithCertificateFile(CPdfEditDocument* document, WStringView pfx_path,
                                     WStringView password, uint32_t page,
                                     const PdfwSignatureInfo& info) {
  return Sign(document, page, [&](CPdfWriterDocument* writer) {
    return PDFW_SignWithCertificateFile(writer, pfx_path, password, nullptr, info);
  });
}
