#pragma once

#include <string>

#include "base/io/stream.h"
#include "base/progress.h"
#include "pdf/writer/pdfw_errors.h"
#include "pdf/writer/pdfw_types.h"

// New PDF files from drawing calls. A null handle or out pointer gives kErrWrtInvalidArgument.
// Some functions return a small value in place of kOk, so test results with Err_Failed. A document
// and its pages are used by one thread at a time.

class CImagePage;
class CPdfWriterDocument;
class CPdfWriterPage;
struct _CERT_CONTEXT;

ErrCode PDFW_NewDocument(CPdfWriterDocument** document);
ErrCode PDFW_CreateDocument(CPdfWriterDocument** document);
ErrCode PDFW_ReleaseDocument(CPdfWriterDocument* document);

struct PdfwDocumentDeleter {
  void operator()(CPdfWriterDocument* document) const { PDFW_ReleaseDocument(document); }
};
using PdfwDocumentPtr = std::unique_ptr<CPdfWriterDocument, PdfwDocumentDeleter>;
ErrCode PDFW_NewDocument(PdfwDocumentPtr* document);

// Saving reports through the callback.
ErrCode PDFW_SetProgressCallback(CPdfWriterDocument* document, ProgressCallback callback);

// Settings

ErrCode PDFW_SetVersion(CPdfWriterDocument* document, int version, int compatibility = 0);
// These five return the previous value.
ErrCode PDFW_SetPageLayout(CPdfWriterDocument* document, PdfwPageLayout layout);
ErrCode PDFW_SetPageMode(CPdfWriterDocument* document, PdfwPageMode mode);
ErrCode PDFW_SetViewerPreferences(CPdfWriterDocument* document, uint32_t viewer_flags);
ErrCode PDFW_SetLinkDetection(CPdfWriterDocument* document, bool on);
ErrCode PDFW_SetJbig2Method(CPdfWriterDocument* document, uint32_t method);
// An entry with an empty value is not written.
ErrCode PDFW_SetInfo(CPdfWriterDocument* document, WStringView key, WStringView value);
// Reaches the images added and the pages ended from now on. Each method may be none or automatic.
//   colour: DCT or (from PDF 1.5) JPX, and Flate        quality: 1 to 100; 0 means 75
//   indexed: Flate, RunLength or LZW                    mono: Flate, RunLength, G3, G4 or JBIG2
ErrCode PDFW_SetCompression(CPdfWriterDocument* document, bool compress_content, bool ascii,
                            uint32_t color_method, uint32_t quality, uint32_t indexed_method,
                            uint32_t mono_method);
// Whatever the options, text that could not be read otherwise gets an embedded subset and a
// ToUnicode map.
ErrCode PDFW_SetFontOptions(CPdfWriterDocument* document, bool embed, bool subset, bool to_unicode);
// Switching on resets the key length and the permissions, so PDFW_SetEncryption comes after it.
ErrCode PDFW_SetPasswords(CPdfWriterDocument* document, bool on, std::string_view user,
                          std::string_view owner);
// 40 or 128 bits.
ErrCode PDFW_SetEncryption(CPdfWriterDocument* document, int key_length, uint32_t permissions);
// Draws the watermark now, as the form /WM1, /WM2..., and places it when the document is saved.
ErrCode PDFW_AddWatermark(CPdfWriterDocument* document, const WatermarkRecord& record);

// Pages, which belong to their document

ErrCode PDFW_AddPage(CPdfWriterDocument* document, double width, double height,
                     CPdfWriterPage** page);
// Returns the new page count.
ErrCode PDFW_DeletePage(CPdfWriterDocument* document, uint32_t index);
// Closes and compresses the content. Saving does so for pages that are still open.
ErrCode PDFW_EndPage(CPdfWriterPage* page);
// The media box sets the page's size. Nothing in place of a rectangle removes another box.
ErrCode PDFW_SetPageBox(CPdfWriterPage* page, PdfwPageBox box, const std::optional<PdfwRect>& rect);
ErrCode PDFW_SetPageRotation(CPdfWriterPage* page, int degrees);

// Graphics state and paths

// These two return the new depth.
ErrCode PDFW_SaveState(CPdfWriterPage* page);
ErrCode PDFW_RestoreState(CPdfWriterPage* page);
ErrCode PDFW_ConcatMatrix(CPdfWriterPage* page, const CPdfWriterMatrix& matrix);
ErrCode PDFW_SetLineWidth(CPdfWriterPage* page, double width);
// These two return the previous colour.
ErrCode PDFW_SetFillColor(CPdfWriterPage* page, uint32_t color);
ErrCode PDFW_SetStrokeColor(CPdfWriterPage* page, uint32_t color);
ErrCode PDFW_SetColor(CPdfWriterPage* page, uint32_t color);
ErrCode PDFW_MoveTo(CPdfWriterPage* page, double x, double y);
ErrCode PDFW_LineTo(CPdfWriterPage* page, double x, double y);
ErrCode PDFW_Rectangle(CPdfWriterPage* page, double x1, double y1, double x2, double y2);
ErrCode PDFW_ClosePath(CPdfWriterPage* page);
ErrCode PDFW_StrokePath(CPdfWriterPage* page, bool close);
ErrCode PDFW_FillPath(CPdfWriterPage* page, bool close, bool stroke, PdfwFillRule rule);
ErrCode PDFW_ClipPath(CPdfWriterPage* page, PdfwFillRule rule);
ErrCode PDFW_EndPath(CPdfWriterPage* page);

// Images

// Without `keep` the document takes the picture over, also when the call fails.
ErrCode PDFW_AddImage(CPdfWriterDocument* document, CImagePage* picture, bool keep,
                      uint32_t* index);
// The JPEG data that the image was decoded from, untouched since, which the stream holds whole
// from its start: it goes into the file as it is, read a piece at a time, where the image's
// compression is JPEG and the data stands for its pixels. The stream is let go once the image is
// prepared.
ErrCode PDFW_SetImageJpegData(CPdfWriterDocument* document, uint32_t index,
                              std::unique_ptr<CStream> jpeg);
// Compresses the image and frees its pixels now; drawing it does the same.
ErrCode PDFW_PrepareImage(CPdfWriterDocument* document, uint32_t index);
// Whether a picture drawn so far is coded as JBIG2, which needs PDF 1.4.
ErrCode PDFW_HoldsJbig2Pictures(CPdfWriterDocument* document, bool* holds);
// (x, y) is the top left corner.
ErrCode PDFW_DrawImage(CPdfWriterPage* page, uint32_t index, double x, double y, double width,
                       double height);

// Text

// `weight` is 100 to 900, with a Windows character set (0: the default) in its high 16 bits.
ErrCode PDFW_AddFont(CPdfWriterDocument* document, uint32_t weight, bool italic, WStringView face,
                     int* font_id);
// The characters of the document's text that no installed font has, each once, in the order met:
// they are drawn as the missing glyph of their font.
ErrCode PDFW_GetUnshownCharacters(CPdfWriterDocument* document, std::u32string* characters);
// Empty when `face` is installed; else the face that the system takes in its place.
ErrCode PDFW_GetFontSubstitute(WStringView face, WString* used);
// kPdfwNoFont keeps the font, and a size of 0 the size.
ErrCode PDFW_SetFont(CPdfWriterPage* page, int font_id, double size);
ErrCode PDFW_GetTextState(CPdfWriterPage* page, TextStateRecord* record);
ErrCode PDFW_SetTextState(CPdfWriterPage* page, const TextStateRecord& record);
ErrCode PDFW_SetTextRenderMode(CPdfWriterPage* page, PdfwRenderMode mode,
                               PdfwRenderMode* previous = nullptr);
// Wraps and aligns as much of the text from `start` on as fits, and never reads the rest. `record`
// may be null; it tells how much did fit. kWarnWrtNoTextLeft when `start` is at the end.
ErrCode PDFW_DrawTextInRect(CPdfWriterPage* page, const PdfwRect& rect, WStringView text,
                            size_t start, uint32_t text_flags, TextBoxRecord* record);

// Error texts, as by Err_GetText

int PDFW_GetErrorSeverity(ErrCode code, char* buffer, int size);
int PDFW_GetErrorFacility(ErrCode code, char* buffer, int size);
int PDFW_GetErrorMessage(ErrCode code, char* buffer, int size);

// Signatures: one a document, computed when it is saved. A null page means the last one. The
// native build has no certificates and answers kErrWrtNotSupported.

ErrCode PDFW_SignWithStoreCertificate(CPdfWriterDocument* document,
                                      const _CERT_CONTEXT* certificate, CPdfWriterPage* page,
                                      const PdfwSignatureInfo& info);
ErrCode PDFW_SignWithCertificateFile(CPdfWriterDocument* document, WStringView pfx_path,
                                     WStringView password, CPdfWriterPage* page,
                                     const PdfwSignatureInfo& info);
// Whether the certificate's private key signs here: kOk, or the reason that it cannot.
ErrCode PDFW_CheckSigningCertificate(const _CERT_CONTEXT* certificate);
// Returns the number of bytes to reserve for the signature.
ErrCode PDFW_GetSignatureSize(CPdfWriterDocument* document);
// Signs two ranges of another file with the document's certificate.
ErrCode PDFW_SignData(CPdfWriterDocument* document, Bytes* signature, CStream& source,
                      const PdfwByteRange& range);

// Saving, which may be repeated. A document without pages gets a blank Letter page.

// Writes from the stream's position. A signed document needs a stream that can be read too.
ErrCode PDFW_SaveToStream(CPdfWriterDocument* document, CStream* stream);
// An existing file is replaced only on success. `chosen_path` receives the dialog's answer.
ErrCode PDFW_SaveToFile(CPdfWriterDocument* document, WStringView path, uint32_t save_flags = 0,
                        WString* chosen_path = nullptr);
