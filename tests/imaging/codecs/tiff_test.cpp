#include "base/error_registry.h"
#include "base/filters/damage.h"
#include "base/io/mem_buf_stream.h"
#include "imaging/codecs/tiff/compression/tiff_predictor.h"
#include "imaging/codecs/tiff/container/tiff_directory_builder.h"
#include "imaging/codecs/tiff/tiff_module.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "imaging/coders/jpeg/jpeg_markers.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum TiffTag;
using Tags = std::map<TiffTag, std::vector<uint32_t>>;

constexpr uint32_t kDataOffset = 8;

// A big-endian file of one row.
Bytes MakeTiff(const Tags& tags, Bytes data) {
  CTiffDirectoryBuilder directory(ByteOrder::kBig);
  directory.SetLong(kImageLength, 1);
  directory.SetLong(kStripOffsets, kDataOffset);
  directory.SetLong(kStripByteCounts, data.size());
  for (const auto& [tag, values] : tags) directory.Set(tag, TiffType::kLong, values);
  Bytes file = FromHex("4D4D002A 00000000");
  CByteWriter writer(&file);
  writer.Append(data);
  writer.PadTo(2);
  uint64_t offset = 0;
  writer.Append(directory.Build(file.size(), &offset));
  writer.Patch(4, offset, 4);
  return file;
}

Tags Row(uint32_t width, uint32_t photometric, uint32_t samples, uint32_t bits, Tags more = {}) {
  more.insert({{kImageWidth, {width}},
               {kPhotometric, {photometric}},
               {kSamplesPerPixel, {samples}},
               {kBitsPerSample, {bits}}});
  return more;
}

TEST(Tiff, DecodesRareLayouts) {
  const Tags identity = {{kColorMatrix1, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
  Tags patterned = identity;
  patterned.insert({{kBlackLevelRepeatDim, {1, 2}},
                    {kBlackLevel, {0, 100, 0, 100, 0, 100}},
                    {kWhiteLevel, {200, 200, 200}}});
  const struct {
    const char* name;
    Tags tags;
    const char *data, *rgba;
  } cases[] = {
      {"ThunderScan", Row(5, 1, 1, 4, {{kCompression, {32809}}}), "CE 4A 6E 8C 01",
       "EEEEEEFF EEEEEEFF DDDDDDFF EEEEEEFF EEEEEEFF"},
      {"PackBits", Row(3, 0, 1, 8, {{kCompression, {32773}}}), "80 00 00 F0 FF",
       "FFFFFFFF 000000FF 000000FF"},
      {"word-aligned runs", Row(2, 0, 1, 1, {{kCompression, {32771}}, {kImageLength, {2}}}),
       "7000 35C0", "FFFFFFFF FFFFFFFF 000000FF 000000FF"},
      {"LogL", Row(2, 32844, 1, 16, {{kCompression, {34676}}}), "02 3E 80 80 00",
       "888888FF 000000FF"},
      {"LogLuv", Row(1, 32845, 3, 16, {{kCompression, {34676}}}), "013E 0100 0156 01C2",
       "878888FF"},
      {"LogLuv24", Row(1, 32845, 3, 16, {{kCompression, {34677}}}), "A03FFF", "888888FF"},
      {"subsampled", Row(3, 6, 3, 8, {{kYCbCrSubsampling, {2, 1}}}), "1020 8080 4C00 55FF",
       "101010FF 202020FF FE0000FF"},
      {"signed", Row(2, 1, 1, 16, {{kSampleFormat, {2}}}), "8000 7FFF", "000000FF FFFFFFFF"},
      // Below 8 bits too, the smallest value of a min-is-white page is white.
      {"min-is-white, 2 bits", Row(4, 0, 1, 2), "1B", "FFFFFFFF AAAAAAFF 555555FF 000000FF"},
      {"min-is-white, 4 bits", Row(2, 0, 1, 4), "3C", "CCCCCCFF 333333FF"},
      {"premultiplied", Row(1, 2, 4, 8, {{kExtraSamples, {1}}}), "33110033", "FF550033"},
      {"LinearRaw", Row(1, 34892, 3, 16, identity), "FFFF FFFF FFFF", "FFF1E7FF"},
      {"black pattern", Row(2, 34892, 3, 16, patterned), "006400640064 006400640064",
       "997873FF 000000FF"},
  };
  for (const auto& c : cases) {
    const ImagePagePtr page = LoadPage(MakeTiff(c.tags, FromHex(c.data)));
    ASSERT_TRUE(page) << c.name;
    EXPECT_LE(LargestDifference(RgbaOf(page), FromHex(c.rgba)), 1) << c.name;
  }
}

TEST(Tiff, RefusesWhatDoesNotFitAndWarnsOfMissingRows) {
  const std::pair<Tags, ErrCode> cases[] = {
      {Row(2, 2, 1, 8), kErrTiffColorSpace},
      {Row(2, 1, 3, 1), kErrTiffColorSpace},
      {Row(1, 2, 3, 8, {{kExtraSamples, {2}}}), kErrTiffColorSpace},
      {Row(1, 1, 1, 32, {{kSampleFormat, {3}}}), kErrTiffColorSpace},
      {Row(1, 5, 4, 8, {{kInkSet, {2}}}), kErrTiffColorSpace},
      {Row(2, 6, 3, 8), kErrTiffColorSpace},
      {Row(2, 32803, 1, 16), kErrTiffColorSpace},
      {Row(1, 34892, 3, 16, {{kColorMatrix1, {1, 1, 1, 1, 1, 1, 1, 1, 1}}}), kErrTiffColorSpace},
      {Row(1, 1, 1, 8, {{kCompression, {5}}, {kPredictor, {3}}}), kErrTiffCompression},
      {Row(1, 1, 1, 8, {{kCompression, {4}}}), kErrTiffCompression},
      {Row(1, 1, 1, 8, {{kCompression, {6}}}), kErrTiffStructure},
      {Row(1, 1, 1, 8, {{kStripOffsets, {9999}}}), kErrDataDamaged},
      {Row(4, 1, 1, 8, {{kImageLength, {3}}}), kWarnDataDamaged},
  };
  for (const auto& [tags, code] : cases) {
    ImagePagePtr page;
    EXPECT_CODE(IQV_LoadPageFromMemory(MakeTiff(tags, Bytes(6)), &page), code);
  }
}

// The values of a tag that lie past the end of the file, here by their offset, name the page.
TEST(Tiff, ATagWhoseValuesRunPastTheEndIsNamed) {
  const std::pair<TiffTag, Tags> cases[] = {
      {kColorMap, Row(2, 3, 1, 4, {{kColorMap, std::vector<uint32_t>(48, 0x8000)}})},
      {kDocumentName, Row(2, 1, 1, 8, {{kDocumentName, std::vector<uint32_t>(4, 0x41414141)}})},
  };
  for (const auto& [tag, tags] : cases) {
    SCOPED_TRACE(static_cast<int>(tag));
    Bytes file = MakeTiff(tags, Bytes(6));
    ImagePagePtr page;
    EXPECT_CODE(IQV_LoadPageFromMemory(file, &page), kOk);
    CByteReader reader(file, ByteOrder::kBig);
    reader.Seek(4);
    reader.Seek(reader.U32());
    for (uint16_t left = reader.U16(); left > 0 && reader.U16() != static_cast<uint16_t>(tag);
         --left) {
      reader.Skip(10);
    }
    CByteWriter(&file, ByteOrder::kBig).Patch(reader.Position() + 6, file.size() - 8, 4);
    EXPECT_CODE(IQV_LoadPageFromMemory(file, &page), kWarnDataDamaged);
  }
}

TEST(Tiff, ARefusedLayoutIsNamed) {
  const std::pair<Tags, std::string> cases[] = {
      {Row(2, 1, 1, 12), "grey, 1 sample of 12 bits"},
      {Row(2, 2, 3, 10), "RGB, 3 samples of 10 bits"},
      {Row(2, 3, 2, 8, {{kExtraSamples, {2}}}), "palette with alpha, 2 samples of 8 bits"},
      {Row(1, 1, 1, 32, {{kSampleFormat, {3}}}), "grey, 1 sample of 32 bits in floating point"},
      {Row(1, 6, 3, 8, {{kYCbCrSubsampling, {1, 2}}}),
       "YCbCr, 3 samples of 8 bits, subsampled 1 by 2"},
  };
  for (const auto& [tags, subject] : cases) {
    ImagePagePtr page;
    EXPECT_CODE(IQV_LoadPageFromMemory(MakeTiff(tags, Bytes(8)), &page), kErrTiffColorSpace);
    EXPECT_EQ(Err_GetSubject(kErrTiffColorSpace), subject);
  }
}

TEST(Tiff, ReadsOldStyleJpegInItsThreeForms) {
  Bytes jpeg;
  ASSERT_OK(CJpegCodec::Encode({16, 8, false}, Codec_RowsFrom(NoiseBytes(16 * 8)), &jpeg));
  const auto find = [&](JpegMarker marker, size_t from = 0) {
    const JpegSegment found = *Codec_JpegFindSegment(ByteSpan(jpeg).subspan(from), {&marker, 1});
    return std::pair<uint32_t, uint32_t>(from + found.offset, from + found.offset + found.size);
  };
  const auto [dc, dc_end] = find(JpegMarker::kHuffmanTable);
  const uint32_t ac = find(JpegMarker::kHuffmanTable, dc_end).first;
  const uint32_t quantisation = find(JpegMarker::kQuantisationTable).first;
  const uint32_t scan = find(JpegMarker::kStartOfScan).second;
  const Tags forms[] = {
      {{kJpegInterchangeFormat, {kDataOffset}}},
      {{kJpegInterchangeFormat, {kDataOffset}}, {kJpegInterchangeFormatLength, {scan}}},
      {{kJpegQTables, {kDataOffset + quantisation + 1}},
       {kJpegDcTables, {kDataOffset + dc + 1}},
       {kJpegAcTables, {kDataOffset + ac + 1}}},
  };
  for (Tags tags : forms) {
    tags.insert({{kCompression, {6}}, {kImageLength, {8}}, {kStripOffsets, {kDataOffset + scan}}});
    const ImagePagePtr page = LoadPage(MakeTiff(Row(16, 1, 1, 8, tags), jpeg));
    ASSERT_TRUE(page);
    EXPECT_EQ(RgbaOf(page), RgbaOf(LoadPage(jpeg)));
  }
}

// Tells pages apart by their widths.
class TiffPages : public testing::Test {
 protected:
  ErrCode Insert(int32_t index, std::vector<uint32_t> widths, ErrCode row_result = kOk) {
    std::vector<CodecWritePage> pages(widths.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      pages[i].info.width = widths[i];
      pages[i].info.height = 1;
      pages[i].next_row = [=, last = i + 1 == pages.size()](MutableByteSpan) {
        return last ? row_result : kOk;
      };
      RETURN_IF_FAILED(codec_->PrepareWrite(&pages[i]));
    }
    return codec_->InsertPages(index, file_, pages, progress_);
  }

  std::vector<uint32_t> Widths() {
    const auto reader = Codec_DescribeTiff().create();
    uint32_t count = 0;
    EXPECT_OK(reader->Open(file_, &count));
    std::vector<uint32_t> widths;
    for (CodecPageInfo info; widths.size() < count; widths.push_back(info.width)) {
      EXPECT_OK(reader->GetPageInfo(widths.size(), file_, &info));
    }
    return widths;
  }

  CMemBufStream file_;
  CProgress progress_;
  std::unique_ptr<CodecOps> codec_ = Codec_DescribeTiff().create();
};

using List = std::vector<uint32_t>;

TEST_F(TiffPages, AreInsertedMovedAndRemovedInPlace) {
  ASSERT_OK(Insert(-1, {1, 2, 5, 6}));
  ASSERT_OK(Insert(2, {3, 4}));
  EXPECT_EQ(Widths(), (List{1, 2, 3, 4, 5, 6}));
  EXPECT_OK(codec_->MovePages(1, 2, 3, file_));
  EXPECT_CODE(codec_->MovePages(1, 2, 2, file_), kErrTiffArgument);
  EXPECT_OK(codec_->MovePages(0, 2, 5, file_));
  EXPECT_OK(codec_->MovePages(-1, 1, 0, file_));
  EXPECT_EQ(Widths(), (List{6, 3, 4, 5, 1, 2}));
  EXPECT_OK(codec_->RemovePages(2, 3, file_, progress_));
  EXPECT_CODE(codec_->RemovePages(3, 1, file_, progress_), kErrTiffPageNumber);
  EXPECT_EQ(Widths(), (List{6, 3, 2}));

  const Bytes before = ToBytes(file_.GetData());
  EXPECT_CODE(Insert(0, {7, 8}, kErrTiffCancelled), kErrTiffCancelled);
  EXPECT_EQ(ToBytes(file_.GetData()), before);
}

// BigTIFF is recognised, so that it is refused by name and never taken for a damaged classic file.
TEST(Tiff, BigTiffIsRefusedByName) {
  const Bytes file = FromHex("49492B00 08000000 10000000 00000000 0000000000000000");
  ImagePagePtr page;
  EXPECT_CODE(IQV_LoadPageFromMemory(file, &page), kErrTiffBigTiff);
}

TEST_F(TiffPages, AreNotAddedToAFileThatCannotBeRead) {
  const std::pair<const char*, ErrCode> cases[] = {
      {"49492A00 FF000000 0102", kErrDataDamaged},
      {"49492B00 08000000 10000000 00000000 0000000000000000", kErrTiffBigTiff},
  };
  for (const auto& [hex, code] : cases) {
    const Bytes damaged = FromHex(hex);
    file_.Create();
    file_.Write(damaged);
    EXPECT_CODE(Insert(-1, {1}), code);
    EXPECT_EQ(ToBytes(file_.GetData()), damaged);
  }
}

TEST_F(TiffPages, ComeInPreOrderAndLoopsEnd) {
  constexpr uint32_t kDirectorySize = 2 + 3 * 12 + 4;
  const auto offset_of = [](uint32_t page) {
    return page == 0 ? 0 : kDataOffset + (page - 1) * kDirectorySize;
  };
  Bytes file = FromHex("4D4D002A 00000008");
  // The child and the successor of pages 1 to 4.
  const std::pair<uint32_t, uint32_t> links[] = {{2, 4}, {0, 3}, {1, 0}, {2, 4}};
  for (uint32_t page = 1; const auto& [child, next] : links) {
    CTiffDirectoryBuilder directory(ByteOrder::kBig);
    directory.SetLong(kImageWidth, page++);
    directory.SetLong(kImageLength, 1);
    directory.SetLong(kSubIfds, offset_of(child));
    uint64_t offset = 0;
    AppendBytes(&file, directory.Build(file.size(), &offset));
    CByteWriter(&file).Patch(file.size() - 4, offset_of(next), 4);
  }
  file_.Write(file);
  EXPECT_EQ(Widths(), (List{1, 2, 3, 4}));
  EXPECT_CODE(codec_->RemovePages(1, 1, file_, progress_), kErrTiffOperation);
}

// Taken eight samples at a time, the differences are those of one sample at a time, whatever the
// pixel's size and where the row ends in a word, and reading the row undoes them.
TEST(TiffPredictor, TakesEachSampleLessTheOneAPixelBefore) {
  uint32_t seed = 1;
  for (const uint32_t samples : {1u, 2u, 3u, 4u, 5u, 8u, 9u}) {
    for (size_t length = 0; length <= 40; ++length) {
      Bytes row(length);
      for (uint8_t& value : row)
        value = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
      Bytes expected = row;
      for (size_t i = samples; i < length; ++i)
        expected[i] = static_cast<uint8_t>(row[i] - row[i - samples]);
      const TiffLayout layout{.samples = samples, .bits = 8};
      Bytes taken = row;
      Tiff_TakeDifferences(layout, taken);
      EXPECT_EQ(taken, expected) << samples << " samples, " << length << " bytes";
      Tiff_UndoDifferences(layout, taken);
      EXPECT_EQ(taken, row) << samples << " samples, " << length << " bytes";
    }
  }
}

}  // namespace
