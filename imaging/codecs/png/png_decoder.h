#pragma once

#include "imaging/codecs/png/chunk_metadata.h"
#include "imaging/codecs/png/png_header.h"

class CPngDecoder {
 public:
  // Reads everything but the pixels.
  ErrCode ReadChunks(CStream& stream);
  void GetPageInfo(CodecPageInfo* page) const;
  ErrCode ReadPage(CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                   CProgress& progress) const;
  // The rows of a picture that is not interlaced, as ReadPage gives them. The decoder and the
  // stream must outlive the source.
  ErrCode OpenRows(CStream& stream, ConvertRequests* fix_ups,
                   std::unique_ptr<CPageRowSource>* rows) const;

 private:
  class CRows;

  ErrCode ReadChunk(CChunkStream& chunks);
  void ReadPalette(ByteSpan data);
  void ReadTransparency(ByteSpan data);
  void ReadBackground(ByteSpan data);
  uint32_t ReadColor(ByteSpan data) const;

  PagePixelType PixelType() const;
  CodecImageType ImageType() const;
  void ConvertRow(ByteSpan samples, uint32_t width, MutableByteSpan pixels) const;
  void KeepKeyExact(ByteSpan samples, uint32_t width, MutableByteSpan levels) const;
  void JoinClearEntries(uint32_t width, MutableByteSpan pixels) const;

  std::optional<PngHeader> header_;
  CChunkMetadata metadata_;
  Palette palette_{};
  uint32_t colors_used_ = 0;
  // For the first entries of the palette.
  Bytes alphas_;
  uint32_t transparent_color_ = kImgNoColor;
  // The transparent sample of a 16-bit picture as the file gives it.
  Bytes key_samples_;
  // Where several entries are wholly transparent, each pixel of one takes the key's index.
  std::optional<std::array<uint8_t, 256>> joined_entries_;
  uint32_t background_color_ = kImgNoColor;
  std::optional<uint64_t> data_offset_;
};
