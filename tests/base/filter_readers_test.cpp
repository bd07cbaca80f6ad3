// The filters decoded a piece at a time give what they give decoded whole.

#include <algorithm>
#include <random>

#include "base/filters/ascii.h"
#include "base/filters/ccitt.h"
#include "base/filters/fax_decoder.h"
#include "base/filters/lzw.h"
#include "base/filters/lzw_reader.h"
#include "base/filters/run_length.h"
#include "base/filters/run_length_reader.h"
#include "tests/support/test_util.h"

namespace {

constexpr size_t kPiece = 3;

// Inputs that are sound, cut, or noise, which the readers must end where the whole decoders do.
std::vector<Bytes> Inputs(ErrCode (*encode)(ByteSpan, Bytes*)) {
  std::mt19937 random(7);
  Bytes noise(20000);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  // Runs, repeats and noise: long strings, strings of the code being made, and a full table.
  Bytes plain;
  for (int n = 0; n < 300; ++n) plain.insert(plain.end(), static_cast<size_t>(n % 37), 'a' + n % 5);
  AppendBytes(&plain, ByteSpan(noise).first(12000));
  for (int n = 0; n < 3000; ++n) plain.push_back(static_cast<uint8_t>(n % 251 < 3 ? n : 0));
  Bytes coded;
  EXPECT_OK(encode(plain, &coded));
  std::vector<Bytes> inputs = {coded, noise, {}, {0x00}};
  for (const size_t cut : {size_t{1}, size_t{2}, coded.size() / 3, coded.size() - 1})
    inputs.emplace_back(coded.begin(), coded.begin() + static_cast<ptrdiff_t>(cut));
  return inputs;
}

// All that a reader gives, in pieces of an odd size.
template <typename Reader>
Bytes ReadAll(Reader& reader) {
  Bytes all;
  Bytes piece(77);
  for (size_t got = piece.size(); got == piece.size();) {
    got = reader.Read(piece);
    AppendBytes(&all, ByteSpan(piece).first(got));
  }
  return all;
}

// `input` after its first piece, three bytes at a time: the pieces end inside codes and runs.
MoreInput PiecesAfterTheFirst(ByteSpan input, size_t size = kPiece) {
  return [input, size, next = std::min(size, input.size())]() mutable {
    const ByteSpan piece = input.subspan(next, std::min(size, input.size() - next));
    next += piece.size();
    return piece;
  };
}

ByteSpan FirstPiece(ByteSpan input, size_t size = kPiece) {
  return input.first(std::min(size, input.size()));
}

TEST(FilterReaders, LzwGivesWhatTheWholeDecoderGives) {
  std::vector<Bytes> inputs = Inputs(Flt_LzwEncode);
  inputs.push_back(FromHex("00830404"));     // the old variant, its low bits first
  inputs.push_back(FromHex("80106010 28"));  // a table code straight after a clear code
  for (const Bytes& input : inputs) {
    for (const bool early_change : {true, false}) {
      Bytes whole;
      // Cut data and noise are damage: what matters here is what came before it.
      EXPECT_FALSE(Err_Failed(Flt_LzwDecode(input, &whole, early_change)) && !whole.empty());
      CLzwReader reader(input, early_change);
      EXPECT_EQ(ReadAll(reader), whole) << input.size() << " " << early_change;
      CLzwReader pieces(FirstPiece(input), early_change, PiecesAfterTheFirst(input));
      EXPECT_EQ(ReadAll(pieces), whole) << input.size() << " " << early_change << " in pieces";
    }
  }
}

TEST(FilterReaders, RunLengthGivesWhatTheWholeDecoderGivesAndSaysWhereItWasCut) {
  std::vector<Bytes> inputs = Inputs(Flt_RunLengthEncode);
  inputs.push_back(FromHex("FF07 0201"));  // ends inside a literal run
  inputs.push_back(FromHex("0041 FF"));    // ends before the byte of a repeat
  for (const Bytes& input : inputs) {
    Bytes whole;
    const ErrCode code = Flt_RunLengthDecode(input, &whole);
    CRunLengthReader reader(input);
    EXPECT_EQ(ReadAll(reader), whole) << input.size();
    EXPECT_EQ(reader.WasCut(), code != kOk) << input.size();
    CRunLengthReader pieces(FirstPiece(input), PiecesAfterTheFirst(input));
    EXPECT_EQ(ReadAll(pieces), whole) << input.size() << " in pieces";
    EXPECT_EQ(pieces.WasCut(), code != kOk) << input.size() << " in pieces";
  }
}

TEST(FilterReaders, AsciiDataInPiecesGivesWhatTheWholeDecoderGives) {
  for (const bool is_85 : {false, true}) {
    std::vector<Bytes> inputs = Inputs(is_85 ? Flt_Ascii85Encode : Flt_AsciiHexEncode);
    const auto text = [&](std::string_view words) {
      const ByteSpan bytes = AsBytes(words);
      inputs.emplace_back(bytes.begin(), bytes.end());
    };
    text(is_85 ? "z 9jqo^~>junk" : "4 1 6>junk");
    text(is_85 ? "9jqo^BlbD-Bl" : "41 6");  // no end marker
    for (const Bytes& input : inputs) {
      Bytes whole;
      const ErrCode code =
          is_85 ? Flt_Ascii85Decode(input, &whole) : Flt_AsciiHexDecode(input, &whole);
      CAsciiDecoder decoder(is_85);
      Bytes pieces;
      for (size_t n = 0; n < input.size(); n += kPiece)
        decoder.Decode(ByteSpan(input).subspan(n, std::min(kPiece, input.size() - n)), &pieces);
      decoder.Finish(&pieces);
      EXPECT_EQ(pieces, whole) << is_85 << " " << input.size();
      if (is_85) {
        EXPECT_EQ(decoder.HasEnded(), code == kOk) << input.size();
      }
    }
  }
}

// Every row, the damage and the bytes used, as a fax decoder gives them.
struct FaxRows {
  std::vector<Bytes> rows;
  bool damaged = false;
  size_t used = 0;
  bool operator==(const FaxRows&) const = default;
};

FaxRows DecodeFax(CFaxDecoder& decoder, const FaxParams& params) {
  FaxRows all;
  for (Bytes row(params.RowSize()); all.rows.size() < 1000 && decoder.DecodeRow(row);)
    all.rows.push_back(row);
  all.damaged = decoder.SawDamage();
  all.used = decoder.FinishBlock();
  return all;
}

TEST(FilterReaders, FaxRowsInPiecesAreTheRowsOfTheWholeData) {
  constexpr uint32_t kColumns = 203;
  constexpr uint32_t kRows = 40;
  std::mt19937 random(11);
  // Rows of noise, of wide runs and blank ones: long and short codes, pass and vertical modes.
  Bytes picture;
  for (uint32_t y = 0; y < kRows; ++y) {
    for (size_t x = 0; x < (kColumns + 7) / 8; ++x) {
      const auto noise = static_cast<uint8_t>(random());
      picture.push_back(y % 3 == 0   ? noise
                        : y % 3 == 1 ? static_cast<uint8_t>(x < 9 ? 0 : 0xFF)
                                     : 0);
    }
  }
  const FaxParams kCases[] = {
      {.k = -1, .columns = kColumns},
      {.k = 0, .columns = kColumns},
      {.k = 0, .columns = kColumns, .end_of_line = true},
      {.k = 3, .columns = kColumns, .end_of_line = true},
      {.k = -1, .columns = kColumns, .end_of_block = false, .row_alignment = 8},
      {.k = 0, .columns = kColumns, .row_alignment = 8},
      {.k = 0, .columns = kColumns, .end_of_line = true, .search_eol = true},
  };
  for (const FaxParams& params : kCases) {
    Bytes coded;
    ASSERT_OK(Flt_CcittEncode(picture, &coded, params));
    std::vector<Bytes> inputs = {coded, {}, {0x00}, Bytes(coded.rbegin(), coded.rend())};
    for (const size_t cut : {size_t{1}, size_t{5}, coded.size() / 3, coded.size() - 1})
      inputs.emplace_back(coded.begin(), coded.begin() + static_cast<ptrdiff_t>(cut));
    for (const Bytes& input : inputs) {
      CFaxDecoder whole(params, input);
      const FaxRows expected = DecodeFax(whole, params);
      // A byte at a time, a piece ends wherever a row goes back to look again.
      for (const size_t size : {size_t{1}, kPiece}) {
        // Each piece overwrites the one before it, as a reader of a file does.
        CFaxDecoder pieces(params, FirstPiece(input, size),
                           [more = PiecesAfterTheFirst(input, size), last = Bytes()]() mutable {
                             const ByteSpan piece = more();
                             last.assign(piece.begin(), piece.end());
                             return ByteSpan(last);
                           });
        EXPECT_EQ(DecodeFax(pieces, params), expected) << params.k << " " << input.size();
      }
      if (input == coded) {
        EXPECT_EQ(expected.rows.size(), kRows) << params.k;
        EXPECT_FALSE(expected.damaged) << params.k;
      }
    }
  }
}

}  // namespace
