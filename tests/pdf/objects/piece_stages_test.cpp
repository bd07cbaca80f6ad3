// Each stage of a filter chain, fed its data in pieces of any size, gives what its filter gives
// decoded whole, and tells of damage where the whole decoder does.

#include <functional>
#include <memory>
#include <random>

#include "base/filters/ascii.h"
#include "base/filters/ascii_stage.h"
#include "base/filters/flate.h"
#include "base/filters/flate_stage.h"
#include "base/filters/lzw.h"
#include "base/filters/lzw_stage.h"
#include "base/filters/run_length.h"
#include "base/filters/run_length_stage.h"
#include "base/text/format.h"
#include "pdf/objects/streams/predictor_stage.h"
#include "tests/support/test_util.h"

namespace {

// `input` in pieces of `size` bytes, then none.
MoreInput InPieces(ByteSpan input, size_t size) {
  return [input, size, next = size_t{0}]() mutable {
    const ByteSpan piece = input.subspan(next, std::min(size, input.size() - next));
    next += piece.size();
    return piece;
  };
}

Bytes ReadAll(CPieceStage& stage) {
  Bytes all;
  for (ByteSpan piece = stage.Next(); !piece.empty(); piece = stage.Next())
    AppendBytes(&all, piece);
  return all;
}

TEST(PieceStages, GiveWhatTheWholeDecodersGiveInPiecesOfAnySize) {
  std::mt19937 random(3);
  Bytes plain;
  for (int n = 0; n < 400; ++n) plain.insert(plain.end(), static_cast<size_t>(n % 41), 'a' + n % 7);
  for (int n = 0; n < 150000; ++n) plain.push_back(static_cast<uint8_t>(random()));
  const PdfPredictorParams png = {12, 3, 8, 11};
  // Rows tagged Up, which each take the row above.
  Bytes up;
  for (size_t row = 0; row < plain.size(); row += 33) {
    up.push_back(2);
    AppendBytes(&up, ByteSpan(plain).subspan(row, std::min<size_t>(33, plain.size() - row)));
  }
  const PdfPredictorParams tiff = {2, 2, 4, 9};
  using Decode = std::function<ErrCode(ByteSpan, Bytes*)>;
  using Open = std::function<std::unique_ptr<CPieceStage>(MoreInput)>;
  const auto coded = [&](ErrCode (*encode)(ByteSpan, Bytes*)) {
    Bytes out;
    EXPECT_OK(encode(plain, &out));
    return out;
  };
  const struct {
    std::string_view name;
    Bytes data;  // sound; cut, changed and shorter forms of it are made below
    Decode whole;
    Open open;
  } kStages[] = {
      {"Flate", coded([](ByteSpan in, Bytes* out) { return Flt_FlateEncode(in, out); }),
       [](ByteSpan in, Bytes* out) { return Flt_FlateDecode(in, out); },
       [](MoreInput more) { return std::make_unique<CFlateStage>(std::move(more)); }},
      {"LZW", coded(Flt_LzwEncode), [](ByteSpan in, Bytes* out) { return Flt_LzwDecode(in, out); },
       [](MoreInput more) { return std::make_unique<CLzwStage>(true, std::move(more)); }},
      {"RunLength", coded(Flt_RunLengthEncode),
       [](ByteSpan in, Bytes* out) { return Flt_RunLengthDecode(in, out); },
       [](MoreInput more) { return std::make_unique<CRunLengthStage>(std::move(more)); }},
      {"ASCIIHex", coded(Flt_AsciiHexEncode), Flt_AsciiHexDecode,
       [](MoreInput more) { return std::make_unique<CAsciiStage>(false, std::move(more)); }},
      {"ASCII85", coded(Flt_Ascii85Encode), Flt_Ascii85Decode,
       [](MoreInput more) { return std::make_unique<CAsciiStage>(true, std::move(more)); }},
      // Rows of 34 bytes with their tags, and of 9 bytes: the pieces end within rows, and the data
      // holds several batches of rows.
      {"PNG predictor", up,
       [&](ByteSpan in, Bytes* out) { return Pdf_DecodePredictor(in, png, out); },
       [&](MoreInput more) { return std::make_unique<CPredictorStage>(png, std::move(more)); }},
      {"TIFF predictor", plain,
       [&](ByteSpan in, Bytes* out) { return Pdf_DecodePredictor(in, tiff, out); },
       [&](MoreInput more) { return std::make_unique<CPredictorStage>(tiff, std::move(more)); }},
  };
  for (const auto& stage : kStages) {
    Bytes changed = stage.data;
    changed[changed.size() / 2] ^= 0x81;
    const Bytes inputs[] = {stage.data,
                            Bytes(stage.data.begin(), stage.data.begin() + stage.data.size() / 3),
                            changed,
                            Bytes(stage.data.begin(), stage.data.begin() + 1),
                            {}};
    for (const Bytes& input : inputs) {
      Bytes expected;
      const ErrCode code = stage.whole(input, &expected);
      for (const size_t size : {size_t{1}, size_t{5}, size_t{4096}, input.size() + 1}) {
        const std::unique_ptr<CPieceStage> piece = stage.open(InPieces(input, size));
        const std::string label = Str_FormatA("%s of %u bytes in pieces of %u",
                                              std::string(stage.name), input.size(), size);
        EXPECT_TRUE(ReadAll(*piece) == expected) << label;
        // Data that gives nothing is read whole, which tells the rest.
        if (!expected.empty()) {
          EXPECT_EQ(piece->IsDamaged(), Err_Severity(code) != ErrSeverity::kSuccess) << label;
        }
        EXPECT_TRUE(piece->Next().empty()) << label;
      }
    }
  }
}

}  // namespace
