#pragma once

#include <optional>

#include "pdf/writer/output/coded_data.h"
#include "pdf/writer/output/writer_object.h"
#include "pdf/writer/pdfw_types.h"
#include "pdf/writer/resources/image_samples.h"

// A compressed picture, shared by all images of the document that come out the same.
class CPdfImageXObject final : public CPdfWriterObject {
 public:
  struct Content {
    int32_t width = 0;
    int32_t height = 0;
    PdfSampleLayout layout = PdfSampleLayout::kBgr24;
    bool stencil = false;
    // A colour in kBgr24, else a sample value.
    std::optional<uint32_t> key;
    CPdfImageXObject* mask = nullptr;
    // A gray picture of the same size whose levels are the opacity; it outweighs `mask` and `key`.
    CPdfImageXObject* soft_mask = nullptr;
    // Set for JBIG2 data.
    CPdfWriterObject* globals = nullptr;
    std::vector<PaletteEntry> palette;
    FilterList filters;
    PdfCodedData encoded;
    // How the stored rows are turned into the picture, numbered as Exif numbers it: a JPEG keeps
    // the camera's rows, as its data or coded anew, and whatever draws them turns them upright.
    uint32_t orientation = 1;

    bool operator==(const Content&) const = default;
  };

  CPdfImageXObject(Content content, size_t index);

  const Content& GetContent() const { return content_; }
  // Maps the unit square onto itself so that the stored rows show as the picture is meant to be
  // seen; it is applied before the placement of the picture.
  CPdfWriterMatrix Upright() const;
  const std::string& Name() const { return name_; }
  uint32_t ProcSet() const;
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  bool IsBlackAndWhite() const;
  ErrCode WritePaletteStream(CPdfSerializer& serializer, int number) const;
  void WriteColorSpace(CPdfSerializer& serializer, int palette_number) const;
  void WriteMask(CPdfSerializer& serializer) const;

  Content content_;
  std::string name_;
};
