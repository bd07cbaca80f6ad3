// A PNG read a row at a time gives the pixels of the same file decoded whole.

#include <zlib.h>

#include "base/byte_writer.h"
#include "base/io/mem_buf_stream.h"
#include "imaging/codecs/png/chunk_stream.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/page_row_source.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

// One row of every grey level as RGB or grey samples of 8 bits, keyed at level 100 by tRNS, and
// of gamma 1, so that the correction to the display moves other levels onto the key and the key
// off it.
Bytes KeyedWithGamma(bool colour) {
  constexpr uint32_t kWidth = 256;
  const uint8_t channels = colour ? 3 : 1;
  Bytes raw = {0};  // no filter
  for (uint32_t x = 0; x < kWidth; ++x) raw.insert(raw.end(), channels, static_cast<uint8_t>(x));
  Bytes packed(compressBound(raw.size()));
  uLongf packed_size = packed.size();
  EXPECT_EQ(compress2(packed.data(), &packed_size, raw.data(), raw.size(), 9), Z_OK);
  packed.resize(packed_size);
  CMemBufStream stream;
  stream.Write(FromHex("89504E47 0D0A1A0A"));
  Bytes header;
  CByteWriter out(&header);
  out.U32(kWidth);
  out.U32(1);
  for (const uint8_t field : {8, colour ? 2 : 0, 0, 0, 0}) out.U8(field);
  Bytes key;
  for (uint8_t c = 0; c < channels; ++c) CByteWriter(&key).U16(100);
  Codec_WriteChunk(stream, FourCC("IHDR"), header);
  Codec_WriteChunk(stream, FourCC("gAMA"), FromHex("000186A0"));
  Codec_WriteChunk(stream, FourCC("tRNS"), key);
  Codec_WriteChunk(stream, kChunkImageData, packed);
  Codec_WriteChunk(stream, kChunkEnd, {});
  return ToBytes(stream.GetData());
}

TEST(PngRows, AKeyedPictureWithGammaGivesTheRowsOfItsWholeDecoding) {
  for (const bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "RGB" : "grey");
    const Bytes file = KeyedWithGamma(colour);
    ImagePtr image;
    IQV_CreateImage(&image);
    ASSERT_OK(IQV_OpenImageMemory(image.get(), file));
    CImagePage* page = nullptr;
    ASSERT_OK(IQV_PeekPage(image.get(), 0, &page));
    ImagePagePtr by_rows;
    ASSERT_OK(IQV_CopyPageRows(page, &by_rows));
    std::unique_ptr<CPageRowSource> rows;
    ASSERT_OK(IQV_OpenPageRows(by_rows.get(), &rows));
    ImagePagePtr whole;
    ASSERT_OK(IQV_CopyPage(page, &whole));
    ImgRows decoded;
    ASSERT_OK(IQV_LockRows(whole.get(), 0, 1, &decoded));
    Bytes row(decoded.row_bytes);
    ASSERT_OK(rows->NextRow(row));
    EXPECT_TRUE(std::ranges::equal(row, decoded.Row(0)));
    IQV_UnlockRows(whole.get(), &decoded);
  }
}

}  // namespace
