// Runs one job on the PDF engines and prints its result code.
//   record DRAWING.emf                          the sample, and GDI's rendering in reference.bmp
//   picture PICTURE OUT.pdf
//   sign VERSION PFX PASSWORD USER-PASSWORD OUT.pdf [IN.pdf]
//   mark PICTURE OUT.pdf IN.pdf

#include <cstdio>

#include "base/win/scoped_gdi.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_gdi.h"
#include "pdf/edit/pdfe_overlay.h"
#include "pdf/writer/pdfw.h"
#include "tests/draw/gdi_sample.h"

namespace {

using Arguments = std::span<const wchar_t* const>;

const PdfwSignatureInfo kSignature{.rect = {20, 90, 260, 20},
                                   .reason = L"Agreed",
                                   .location = L"K\u00F6ln",
                                   .flags = kPdfwSignNameAsGraphic | kPdfwSignName |
                                            kPdfwSignDistinguishedName | kPdfwSignReason |
                                            kPdfwSignLocation | kPdfwSignDate | kPdfwSignLabels};

ErrCode Record(Arguments arguments) {
  const CScopedDc screen(CreateCompatibleDC(nullptr));
  const auto length = [&](int pixels, int size, int resolution) {
    return MulDiv(pixels * 100, GetDeviceCaps(screen.Get(), size),
                  GetDeviceCaps(screen.Get(), resolution));
  };
  const RECT frame{0, 0, length(kSampleWidth, HORZSIZE, HORZRES),
                   length(kSampleHeight, VERTSIZE, VERTRES)};
  const HDC recorder = CreateEnhMetaFileW(nullptr, arguments[0], &frame, nullptr);
  DrawGdiSample(recorder);
  const CScopedMetafile metafile(CloseEnhMetaFile(recorder));

  ImagePagePtr page;
  RETURN_IF_FAILED(
      IQV_CreatePage(kSampleWidth, kSampleHeight, PagePixelType::kRgb24, kImgWhite, &page));
  DrawGdiSample(CScopedPageDc(page.get()).Get());
  RETURN_IF_FAILED(IQV_SetPageInt(page.get(), kPropFormat, kFormatBmp));
  ImagePtr image;
  RETURN_IF_FAILED(IQV_CreateImage(&image));
  RETURN_IF_FAILED(IQV_InsertPage(image.get(), kImgAppend, std::move(page)));
  return IQV_SaveImageToFile(image.get(), L"reference.bmp");
}

ErrCode NewDocument(PdfwDocumentPtr* document, CPdfWriterPage** page) {
  RETURN_IF_FAILED(PDFW_NewDocument(document));
  return PDFW_AddPage(document->get(), kSampleWidth, kSampleHeight, page);
}

ErrCode OpenDocument(WStringView path, PdfEditDocumentPtr* document) {
  RETURN_IF_FAILED(PDFE_CreateDocument(document));
  return PDFE_OpenFile(document->get(), path);
}

ErrCode Picture(Arguments arguments) {
  PdfwDocumentPtr document;
  CPdfWriterPage* page = nullptr;
  ImagePagePtr picture;
  uint32_t index = 0;
  RETURN_IF_FAILED(NewDocument(&document, &page));
  RETURN_IF_FAILED(IQV_LoadPageFromFile(arguments[0], 0, &picture));
  RETURN_IF_FAILED(PDFW_AddImage(document.get(), picture.get(), true, &index));
  RETURN_IF_FAILED(PDFW_DrawImage(page, index, 0, kSampleHeight, kSampleWidth, kSampleHeight));
  return PDFW_SaveToFile(document.get(), arguments[1]);
}

ErrCode Sign(Arguments arguments) {
  const int version = std::wcstol(arguments[0], nullptr, 16);
  const std::string user(arguments[3], arguments[3] + std::wcslen(arguments[3]));
  if (arguments.size() > 5) {
    PdfEditDocumentPtr document;
    RETURN_IF_FAILED(OpenDocument(arguments[5], &document));
    RETURN_IF_FAILED(PDFE_SetVersion(document.get(), version));
    RETURN_IF_FAILED(PDFE_SetPasswords(document.get(), !user.empty(), user, ""));
    RETURN_IF_FAILED(
        PDFE_SignWithCertificateFile(document.get(), arguments[1], arguments[2], 0, kSignature));
    return PDFE_SaveAs(document.get(), arguments[4]);
  }
  PdfwDocumentPtr document;
  CPdfWriterPage* page = nullptr;
  RETURN_IF_FAILED(NewDocument(&document, &page));
  RETURN_IF_FAILED(PDFW_SetVersion(document.get(), version));
  RETURN_IF_FAILED(PDFW_SetPasswords(document.get(), !user.empty(), user, ""));
  RETURN_IF_FAILED(
      PDFW_SignWithCertificateFile(document.get(), arguments[1], arguments[2], page, kSignature));
  return PDFW_SaveToFile(document.get(), arguments[4]);
}

ErrCode Mark(Arguments arguments) {
  PdfEditDocumentPtr document;
  RETURN_IF_FAILED(OpenDocument(arguments[2], &document));
  RETURN_IF_FAILED(PDFE_AddWatermark(document.get(), {.kind = PdfwWatermarkKind::kImage,
                                                      .image_path = arguments[0],
                                                      .alignment = kPdfwAlignUpright,
                                                      .in_front = false}));
  RETURN_IF_FAILED(
      PDFE_AddWatermark(document.get(), {.face = L"Arial",
                                         .text_size = 40,
                                         .text = L"Draft copy",
                                         .alignment = kPdfwAlignUpright | kPdfwAlignRight,
                                         .opacity = 128}));
  return PDFE_SaveAs(document.get(), arguments[1]);
}

}  // namespace

int wmain(int count, wchar_t** values) {
  const std::pair<WStringView, ErrCode (*)(Arguments)> jobs[] = {
      {L"record", Record}, {L"picture", Picture}, {L"sign", Sign}, {L"mark", Mark}};
  for (const auto& [name, job] : jobs) {
    if (count > 2 && name == values[1])
      return std::printf("%08X", job({values + 2, values + count})) < 0;
  }
  return 1;
}
