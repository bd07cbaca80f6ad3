#pragma once

#include "pdf/writer/geometry.h"
#include "pdf/writer/resources/compression_options.h"
#include "pdf/writer/resources/image_x_object.h"

#include <memory>
#include <optional>

#include "base/io/stream.h"

enum class PdfClearParts { kAsTheyAre, kJoinKey };

// A picture of the document. It can be edited until it is prepared, which trades its pixels for an
// XObject; after that the edits give kErrWrtImageClosed.
class CPdfImage {
 public:
  CPdfImage(ImagePagePtr page, const PdfCompressionOptions& options);

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  // The width in pixels, and the height that the file's resolutions across and down give it.
  PdfwSize GetShownSize() const { return shown_; }
  // 0 once the image is prepared.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  ErrCode CountColors(uint32_t* count) const;

  // A stencil has at most two colours, and paints its black in the fill colour.
  ErrCode SetStencil(bool on);
  // The image shows where the mask, which becomes a stencil, is black. Null removes the mask.
  ErrCode SetMask(CPdfImage* mask);
  // With PdfClearParts::kJoinKey, what the picture itself makes wholly clear, by alpha or by a
  // colour of its file, takes the colour too. Alpha between clear and opaque, which a colour key
  // cannot show, goes with the colour into a soft mask, so that what lies below shows through.
  ErrCode SetTransparentColor(uint32_t color, PdfClearParts clear = PdfClearParts::kAsTheyAre);

  // The JPEG data that the picture was decoded from, the whole of the stream, which goes in as it
  // is where the picture's compression is JPEG and nothing asks for other samples; otherwise the
  // pixels are coded anew. It is read a piece at a time, and let go once the image is prepared.
  void SetCodedJpeg(std::unique_ptr<CStream> jpeg) { jpeg_ = std::move(jpeg); }

  CPdfImage* Mask() const { return mask_; }
  // Null until the image is prepared.
  CPdfImageXObject* XObject() const { return x_object_; }
  // The mask must have been prepared. `samples` is working memory. `soft_mask` is set when the
  // picture needs one; `content` is then to name its XObject. A page read from its file gives the
  // warning of its decoding, where it is decoded here.
  // The coded data goes to `spill` as it is coded.
  ErrCode Encode(PdfImageSamples& samples, CPdfSpill& spill, CPdfImageXObject::Content* content,
                 std::optional<CPdfImageXObject::Content>* soft_mask);
  void SetPrepared(CPdfImageXObject& x_object);

 private:
  uint32_t ChooseMethod(PdfSampleLayout layout, bool keyed) const;
  FilterList ChooseFilters(PdfSampleLayout layout, bool keyed) const;
  // Takes the alpha out of the page, with the key's colour clear, and leaves the page opaque.
  ErrCode TakeSoftMask(CPdfSpill& spill, CPdfImageXObject::Content* soft_mask);
  // Fills `content` from the JPEG data, where it can stand for the pixels as they are.
  bool TakeCodedJpeg(CPdfSpill& spill, CPdfImageXObject::Content* content) const;
  // Turns the pixels of a JPEG that decoding turned upright back into the file's rows, which the
  // drawing turns again, so that the picture's data is the file's whatever it is compressed with.
  // Gives the orientation to draw them with, 1 where they stay as they are.
  ErrCode TakeFileRows(uint32_t* orientation);
  // Codes the rows of a page that its file gives again, read once to choose the layout and again
  // to code them, where nothing asks for what only the whole picture gives. `in_file` tells that
  // the page is such a page, which is otherwise decoded whole.
  ErrCode EncodeRows(CPdfSpill& spill, CPdfImageXObject::Content* content, bool* coded,
                     bool* in_file);
  ErrCode EncodeWhole(PdfImageSamples& samples, CPdfSpill& spill,
                      CPdfImageXObject::Content* content,
                      std::optional<CPdfImageXObject::Content>* soft_mask);

  ImagePagePtr page_;
  PdfCompressionOptions options_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  // Of the rows as they are stored, which TakeFileRows may turn by a quarter.
  int32_t stored_width_ = 0;
  int32_t stored_height_ = 0;
  PdfwSize shown_;
  bool stencil_ = false;
  uint32_t key_ = kPdfwNoColor;
  PdfClearParts clear_ = PdfClearParts::kAsTheyAre;
  CPdfImage* mask_ = nullptr;
  int masked_images_ = 0;
  CPdfImageXObject* x_object_ = nullptr;
  std::unique_ptr<CStream> jpeg_;
};
