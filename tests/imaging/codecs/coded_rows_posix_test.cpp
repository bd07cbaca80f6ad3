// Coded pixels of a large page go to their file as they come, never held whole.

#include "base/io/file_stream.h"
#include "imaging/codecs/bmp/bmp_codec.h"
#include "imaging/codecs/tiff/tiff_constants.h"
#include "imaging/codecs/tiff/tiff_module.h"
#include "tests/imaging/codecs/magick.h"
#include "tests/support/heap_peak.h"
#include "tests/support/test_util.h"

namespace {

// Noise, which coding hardly shortens: some 22 MiB of gray samples.
constexpr uint32_t kSide = 4800;

uint8_t Noise(size_t x, size_t y) {
  return static_cast<uint8_t>((x * 2654435761u ^ y * 40503u ^ (x * y) >> 3) >> 7);
}

// The most heap that writing the page held, and the gray samples that ImageMagick reads.
struct Written {
  uint64_t heap = 0;
  Bytes gray;
};

Written WriteNoise(const CodecDescriptor& codec,
                   const std::vector<std::pair<uint32_t, int>>& options) {
  const CTempFolder folder;
  const std::unique_ptr<CodecOps> writer = codec.create();
  CodecWritePage page;
  page.info.width = page.info.height = kSide;
  page.info.properties.SetInt(kPropImageType, CodecImageType::kGray8);
  for (const auto& [key, value] : options) page.info.properties.SetInt(key, value);
  EXPECT_OK(writer->PrepareWrite(&page));
  size_t y = 0;
  page.next_row = [&](MutableByteSpan row) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = Noise(x, y);
    ++y;
    return kOk;
  };
  CFileStream file;
  EXPECT_OK(file.Open(folder.File("a"), FileDisposition::kCreateAlways, StreamAccess::kReadWrite));
  CProgress progress;
  Written written;
  {
    const CHeapPeak heap;
    EXPECT_OK(writer->Write(file, std::span(&page, 1), progress));
    written.heap = heap.Bytes();
  }
  EXPECT_OK(file.Close());
  written.gray = Magick(folder.Read("a"), "", "gray");
  EXPECT_EQ(written.gray.size(), size_t{kSide} * kSide);
  written.gray.resize(size_t{kSide} * kSide);
  return written;
}

// The mean difference of a row of the file from the same row of the page, and from the next.
std::pair<double, double> MeanDifferences(const Bytes& gray, size_t y) {
  double same = 0, next = 0;
  for (size_t x = 0; x < kSide; ++x) {
    same += std::abs(gray[y * kSide + x] - Noise(x, y));
    next += std::abs(gray[y * kSide + x] - Noise(x, y + 1));
  }
  return {same / kSide, next / kSide};
}

// The rows are stored from the bottom: they wait, past a budget, in a temporary file.
TEST(CodedRows, RunLengthRowsOfABmpPageAreNotHeldWhole) {
  const Written written = WriteNoise(
      Codec_DescribeBmp(), {{kPropCompression, static_cast<int>(CodecCompression::kRunLength)}});
  EXPECT_LT(written.heap, uint64_t{18} << 20);
  for (const size_t y : {size_t{0}, size_t{1}, size_t{kSide / 2}, size_t{kSide - 1}}) {
    for (const size_t x : {size_t{0}, size_t{1}, size_t{kSide - 1}})
      EXPECT_EQ(written.gray[y * kSide + x], Noise(x, y)) << x << " " << y;
  }
}

TEST(CodedRows, TheJpegStripOfATiffPageIsNotHeldWhole) {
  const Written written = WriteNoise(
      Codec_DescribeTiff(), {{kPropCompression, static_cast<int>(TiffCompression::kJpeg)}});
  EXPECT_LT(written.heap, uint64_t{4} << 20);
  // JPEG keeps noise only roughly, but each row far closer to itself than to its neighbour.
  for (const size_t y : {size_t{0}, size_t{kSide / 2}, size_t{kSide - 2}}) {
    const auto [same, next] = MeanDifferences(written.gray, y);
    EXPECT_LT(same * 3, next) << y;
  }
}

}  // namespace
