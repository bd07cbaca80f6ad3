#pragma once

#include <optional>

#include "imaging/core/iqv_types.h"
#include "pdf/writer/metafile/emf_records.h"

// A device-independent bitmap inside a record.
struct EmfDib {
  ByteSpan info;
  ByteSpan bits;
  bool has_palette_indexes = false;
  // Set when the bits hold only a band of the bitmap.
  std::optional<uint32_t> rows;

  // Reads the two offsets, each with its size; the spans stay empty when they do not fit.
  static EmfDib Read(CByteReader& fields);
  // Null for a bitmap that is damaged or of an unknown kind. Indexes refer to `palette`.
  ImagePagePtr Decode(std::span<const PaletteEntry> palette) const;
};

// What all the bitmap records say. Rectangles run from the first corner to the opposite one.
struct EmfBlit {
  PdfwRect target;  // logical units
  PdfwRect source;  // pixels, from the top
  EmfRop3 operation = EmfRop3::kSourceCopy;
  EmfDib dib;
  uint32_t transparent_color = kPdfwNoColor;

  EmfDib mask;
  PdfwPoint mask_origin;
  EmfRop3 masked_operation = EmfRop3::kSourceCopy;  // where the mask's bit is 0
};

// Nothing for a damaged record, or one of another kind.
std::optional<EmfBlit> Emf_ReadBlit(const EmfRecord& record);

// Pixels with their place.
struct EmfPicture {
  PdfwRect target;
  EmfRop3 operation = EmfRop3::kSourceCopy;
  uint32_t transparent_color = kPdfwNoColor;
  ImagePagePtr pixels;
  ImagePagePtr mask;  // null, or black where the pixels show
};

// Cut to the source rectangle. `and_mask` is the mask of a picture that is painted in three steps.
std::optional<EmfPicture> Emf_DecodePicture(const EmfBlit& blit, const EmfBlit* and_mask,
                                            std::span<const PaletteEntry> palette);
