#pragma once

#include "base/progress.h"
#include "pdf/writer/annotations/acro_form.h"
#include "pdf/writer/document/document_info.h"
#include "pdf/writer/document/settings.h"
#include "pdf/writer/resources/fixed_object.h"
#include "pdf/writer/resources/font_list.h"
#include "pdf/writer/resources/image.h"
#include "pdf/writer/resources/mesh_shading.h"
#include "pdf/writer/resources/pattern.h"

class CPdfForm;
class CPdfSignature;
class CPdfSigningKey;
class CPdfWatermark;
class CPdfWriterPage;

// A new PDF file: its pages and all that they share. Resources live as long as the document, and
// are written only when a page uses them.
class CPdfWriterDocument {
 public:
  struct NamedResource {
    std::string name;
    CPdfWriterObject* object;
  };

  CPdfWriterDocument();
  CPdfWriterDocument(const CPdfWriterDocument&) = delete;
  CPdfWriterDocument& operator=(const CPdfWriterDocument&) = delete;
  ~CPdfWriterDocument();

  CPdfWriterSettings& Settings() { return settings_; }
  CPdfDocumentInfo& Info() { return info_; }
  CPdfFontList& Fonts() { return fonts_; }
  CPdfAcroForm& AcroForm() { return acro_form_; }
  CProgress& Progress() { return progress_; }

  // Pages

  // A position beyond the last page appends.
  CPdfWriterPage& AddPage(PdfwSize size, size_t position = SIZE_MAX);
  // The page that shows the signature cannot be deleted.
  ErrCode DeletePage(size_t index);
  size_t GetPageCount() const { return pages_.size(); }
  CPdfWriterPage& Page(size_t index) const { return *pages_[index]; }

  // Images count from 1, and forms from kPdfwFormBit (document_pictures.cpp)

  // A vector page becomes a form, unless its metafile cannot be converted.
  ErrCode AddImage(ImagePagePtr page, uint32_t* index);
  // `bits` are those of an enhanced metafile.
  ErrCode AddMetafile(ByteSpan bits, uint32_t* index);
  // `frame` is held to the last picture of the file.
  ErrCode ImportPictureFile(WStringView path, uint32_t frame, uint32_t* index);
  uint32_t AddImageObject(std::unique_ptr<CPdfImage> image);
  uint32_t AddForm(std::unique_ptr<CPdfForm> form);
  // Null for an index of anything else.
  CPdfImage* FindImage(uint32_t index) const;
  CPdfForm* FindForm(uint32_t index) const;
  // Compresses the image, and lets it share the XObject of an equal one.
  ErrCode PrepareImage(uint32_t index);
  ErrCode SetImageJpegData(uint32_t index, std::unique_ptr<CStream> jpeg);
  bool HoldsJbig2Pictures() const;
  ErrCode SetImageMask(uint32_t index, uint32_t mask_index);
  ErrCode SetImageTransparentColor(uint32_t index, uint32_t color,
                                   PdfClearParts clear = PdfClearParts::kAsTheyAre);
  // Pixels of an image, its height in the proportions of its resolutions; points of a form.
  ErrCode GetImageSize(uint32_t index, PdfwSize* size) const;

  // Other resources; equal patterns and graphics states are shared

  ErrCode CreateHatchPattern(PdfHatchStyle style, PdfwSize cell, uint32_t line_color,
                             uint32_t background, uint32_t* pattern_index);
  ErrCode CreateImagePattern(uint32_t image_index, uint32_t* pattern_index);
  CPdfPattern* FindPattern(uint32_t index) const;
  NamedResource PatternColorSpace(bool gray);
  NamedResource AddExtGState(const std::string& body);
  NamedResource AddShading(std::unique_ptr<CPdfMeshShading> shading);

  ErrCode AddWatermark(const WatermarkRecord& record);

  // Whether a signature can be arranged.
  ErrCode CheckSignable() const;
  // A null page means the last one.
  ErrCode Sign(std::unique_ptr<CPdfSigningKey> key, CPdfWriterPage* page,
               const PdfwSignatureInfo& info);
  CPdfSignature* Signature() const { return signature_.get(); }

  // Saving (document_save.cpp)

  ErrCode Save(CStream& stream);
  ErrCode SaveToFileName(WStringView path);

 private:
  uint32_t AddPattern(std::unique_ptr<CPdfPattern> pattern);
  ErrCode PrepareImage(CPdfImage& image);
  CPdfImageXObject& ShareXObject(CPdfImageXObject::Content content);

  void ApplyWatermarks();
  ErrCode Step();
  ErrCode WriteFile(CPdfSerializer& serializer);
  ErrCode WritePages(CPdfSerializer& serializer);
  ErrCode WriteCatalog(CPdfSerializer& serializer);

  CPdfWriterSettings settings_;
  CPdfDocumentInfo info_;
  CProgress progress_;
  CPdfFontList fonts_;

  std::vector<std::unique_ptr<CPdfImage>> images_;
  // Kept from image to image: touching fresh memory of this size costs more than JPEG coding.
  PdfImageSamples samples_;
  // The coded pictures, until the file is written.
  CPdfSpill spill_;
  // By a hash of their data.
  std::unordered_multimap<size_t, std::unique_ptr<CPdfImageXObject>> x_objects_;
  CPdfFixedObject jbig2_globals_{PdfObjectKind::kStream, ""};
  std::vector<std::unique_ptr<CPdfForm>> forms_;

  std::vector<std::unique_ptr<CPdfPattern>> patterns_;
  std::unordered_map<std::string, uint32_t> pattern_indexes_;
  CPdfFixedObject rgb_pattern_space_{PdfObjectKind::kValue, "[/Pattern /DeviceRGB]"};
  CPdfFixedObject gray_pattern_space_{PdfObjectKind::kValue, "[/Pattern /DeviceGray]"};
  // By their entries, each with its index.
  std::unordered_map<std::string, std::pair<size_t, CPdfFixedObject>> ext_g_states_;
  std::vector<std::unique_ptr<CPdfMeshShading>> shadings_;

  std::vector<std::unique_ptr<CPdfWriterPage>> pages_;
  std::vector<std::unique_ptr<CPdfWatermark>> watermarks_;
  CPdfAcroForm acro_form_;
  std::unique_ptr<CPdfSignature> signature_;
  const CPdfWriterPage* signed_page_ = nullptr;
};
