// What reaches the system's metafile player: records that break their own size, their fields or
// the object table are refused by name, and a file cut short keeps the records before the cut.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_writer.h"
#include "base/error_registry.h"
#include "imaging/codecs/metafile/metafile_check.h"
#include "imaging/codecs/support/format_errors.h"
#include "tests/support/test_util.h"

namespace {

using Words = std::vector<uint32_t>;

Bytes EmfRecord(uint32_t type, const Words& fields) {
  Bytes record;
  CByteWriter out(&record, ByteOrder::kLittle);
  out.U32(type);
  out.U32(static_cast<uint32_t>(8 + fields.size() * 4));
  for (const uint32_t field : fields) out.U32(field);
  return record;
}

// A header of 108 bytes with a table of `handles`, the records, and an end.
Bytes Emf(const std::vector<Bytes>& records, uint16_t handles = 2) {
  Bytes file =
      EmfRecord(1, {0, 0,    100, 100, 0,   0, 2540, 2540, 0x464D4520, 0x10000, 0, 0, handles, 0, 0,
                    0, 1024, 768, 320, 240, 0, 0,    0,    320000,     240000});
  for (const Bytes& record : records) AppendBytes(&file, record);
  AppendBytes(&file, EmfRecord(14, {0, 16, 20}));
  CByteWriter out(&file, ByteOrder::kLittle);
  out.Patch(48, file.size(), 4);
  out.Patch(52, records.size() + 2, 4);
  out.Patch(56, handles, 2);
  return file;
}

Bytes WmfRecord(uint16_t function, const std::vector<uint16_t>& params) {
  Bytes record;
  CByteWriter out(&record, ByteOrder::kLittle);
  out.U32(static_cast<uint32_t>(3 + params.size()));
  out.U16(function);
  for (const uint16_t param : params) out.U16(param);
  return record;
}

Bytes Wmf(const std::vector<Bytes>& records, uint16_t objects = 2) {
  Bytes file;
  CByteWriter out(&file, ByteOrder::kLittle);
  const uint16_t fields[] = {1, 9, 0x300, 0, 0, objects, 0, 0, 0};
  for (const uint16_t field : fields) out.U16(field);
  size_t most = 3;
  for (const Bytes& record : records) {
    out.Append(record);
    most = std::max(most, record.size() / 2);
  }
  out.Append(WmfRecord(0, {}));
  out.Patch(6, file.size() / 2, 4);
  out.Patch(12, most, 4);
  return file;
}

// A bitmap of 4 x 4 pixels in 24 bits, with the bytes of `rows` of it.
Words Dib(uint32_t rows) {
  Words dib = {40, 4, 4, 1 | 24 << 16, 0, 0, 0, 0, 0, 0};
  dib.resize(dib.size() + rows * 3);
  return dib;
}

Words StretchDiBits(uint32_t rows) {
  Words fields = {0, 0, 4, 4, 0, 0, 0, 0, 4, 4, 80, 40, 120, rows * 12, 0, 0xCC0020, 4, 4};
  for (const uint32_t word : Dib(rows)) fields.push_back(word);
  return fields;
}

std::vector<uint16_t> WmfDibStretch(uint32_t rows) {
  std::vector<uint16_t> params = {0x0020, 0xCC, 4, 4, 0, 0, 4, 4, 0, 0};
  for (const uint32_t word : Dib(rows)) {
    params.push_back(static_cast<uint16_t>(word));
    params.push_back(static_cast<uint16_t>(word >> 16));
  }
  return params;
}

Bytes Cut(Bytes file, size_t bytes) {
  file.resize(file.size() - bytes);
  return file;
}

struct Case {
  std::string name;
  bool emf;
  Bytes file;
  ErrCode wanted;  // kOk, the warning for a cut, or a failure that names this record
  uint32_t refused_record = 0;
};

std::vector<Case> Cases() {
  const Bytes text_w =
      EmfRecord(84, {0, 0, 9, 9, 1, 0, 0, 0, 0, 2, 76, 0, 0, 0, 9, 9, 80, 0x420041, 5, 5});
  const Bytes long_string = EmfRecord(84, {0, 0, 9, 9, 1, 0, 0, 0, 0, 1000, 76, 0, 0, 0, 9, 9, 76});
  const Bytes wmf_brush = WmfRecord(0x02FC, {0, 0xFF, 0, 0});
  return {
      {"EMF whole, with stock and own objects", true,
       Emf({EmfRecord(38, {1, 0, 1, 0, 0}), EmfRecord(37, {1}), EmfRecord(37, {0x80000005}), text_w,
            EmfRecord(81, StretchDiBits(4))}),
       kOk},
      {"EMF cut inside its last record", true, Cut(Emf({EmfRecord(42, {0, 0, 9, 9})}), 4),
       kWarnFormatCorrupted},
      {"EMF with no end", true, Cut(Emf({EmfRecord(42, {0, 0, 9, 9})}), 20), kWarnFormatCorrupted},
      {"EMR_EXTTEXTOUTA shorter than its fields", true,
       Emf({EmfRecord(83, {0, 0, 9, 9, 1, 0, 0, 0, 0})}), kErrFormatCorrupted, 1},
      {"EMR_EXTTEXTOUTW whose string runs past it", true, Emf({text_w, long_string}),
       kErrFormatCorrupted, 2},
      {"EMR_POLYGON of 16 bytes", true, Emf({EmfRecord(3, {0, 0})}), kErrFormatCorrupted, 1},
      {"EMR_POLYGON counting more points than it holds", true,
       Emf({EmfRecord(3, {0, 0, 9, 9, 1000, 1, 1})}), kErrFormatCorrupted, 1},
      {"EMR_POLYPOLYGON16 whose figures outnumber its points", true,
       Emf({EmfRecord(91, {0, 0, 9, 9, 2, 3, 2, 2, 0, 0, 0})}), kErrFormatCorrupted, 1},
      {"EMR_SELECTOBJECT outside the table", true, Emf({EmfRecord(37, {7})}), kErrFormatCorrupted,
       1},
      {"EMR_CREATEPEN outside the table", true, Emf({EmfRecord(38, {2, 0, 1, 0, 0})}),
       kErrFormatCorrupted, 1},
      {"EMR_STRETCHDIBITS with fewer rows than it draws", true,
       Emf({EmfRecord(81, StretchDiBits(3))}), kErrFormatCorrupted, 1},
      {"EMR_GRADIENTFILL naming a corner it lacks", true,
       Emf({EmfRecord(118, {0, 0, 9, 9, 2, 1, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 5})}),
       kErrFormatCorrupted, 1},
      {"EMF record of no size", true, Emf({EmfRecord(42, {0, 0, 9, 9}), Bytes(8)}),
       kErrFormatCorrupted, 2},
      {"WMF whole, an object made again where one was deleted", false,
       Wmf({wmf_brush, wmf_brush, WmfRecord(0x01F0, {0}), wmf_brush, WmfRecord(0x012D, {1}),
            WmfRecord(0x0B41, WmfDibStretch(4))}),
       kOk},
      {"WMF cut inside its last record", false, Cut(Wmf({WmfRecord(0x041B, {0, 9, 9, 0})}), 8),
       kWarnFormatCorrupted},
      {"META_SELECTOBJECT outside the table", false, Wmf({wmf_brush, WmfRecord(0x012D, {2})}),
       kErrFormatCorrupted, 1},
      {"More objects than the table holds", false, Wmf({wmf_brush, wmf_brush, wmf_brush}),
       kErrFormatCorrupted, 2},
      {"META_POLYGON counting more points than it holds", false,
       Wmf({WmfRecord(0x0324, {100, 1, 1})}), kErrFormatCorrupted, 0},
      {"META_EXTTEXTOUT whose string runs past it", false,
       Wmf({WmfRecord(0x0A32, {0, 0, 40, 0, 0x4141})}), kErrFormatCorrupted, 0},
      {"META_DIBSTRETCHBLT with fewer rows than it draws", false,
       Wmf({WmfRecord(0x0B41, WmfDibStretch(2))}), kErrFormatCorrupted, 0},
      {"META_RECTANGLE shorter than its fields", false, Wmf({WmfRecord(0x041B, {0, 9})}),
       kErrFormatCorrupted, 0},
      {"WMF record of no size", false, Wmf({Bytes(6)}), kErrFormatCorrupted, 0},
  };
}

TEST(MetafileCheck, RefusesWhatCannotBePlayedSafelyAndKeepsWhatCameBeforeACut) {
  for (const Case& each : Cases()) {
    SCOPED_TRACE(each.name);
    Bytes playable;
    const ByteSpan file = each.file;
    Bytes embedded;
    const ErrCode code = each.emf ? Metafile_CheckEmf(file, &playable)
                                  : Metafile_CheckWmf(file, &playable, &embedded);
    if (Err_Failed(each.wanted)) {
      ASSERT_TRUE(Err_Failed(code));
      EXPECT_TRUE(Err_Is(code, ErrCommon::kFileCorrupted));
      EXPECT_TRUE(Err_GetSubject(code).starts_with("its record " +
                                                   std::to_string(each.refused_record) + " "))
          << Err_GetSubject(code);
      EXPECT_TRUE(playable.empty());
      continue;
    }
    EXPECT_EQ(code, each.wanted);
    if (each.wanted == kOk) {
      EXPECT_EQ(playable, each.file);
    }
    // What the player is given is whole by its own sizes.
    Bytes again;
    EXPECT_EQ(each.emf ? Metafile_CheckEmf(playable, &again)
                       : Metafile_CheckWmf(playable, &again, &embedded),
              kOk);
    EXPECT_EQ(again, playable);
  }
}

// The comment that carries an enhanced metafile, in one piece.
Bytes EmbeddingEscape(ByteSpan emf) {
  Bytes comment;
  CByteWriter out(&comment, ByteOrder::kLittle);
  out.U16(0x000F);
  out.U16(static_cast<uint16_t>(34 + emf.size()));
  for (const uint32_t field : {0x43464D57u, 1u, 0x10000u}) out.U32(field);
  out.U16(0);
  for (const size_t field : {size_t{0}, size_t{1}, emf.size(), size_t{0}, emf.size()}) {
    out.U32(static_cast<uint32_t>(field));
  }
  out.Append(emf);
  std::vector<uint16_t> params(comment.size() / 2);
  std::memcpy(params.data(), comment.data(), params.size() * 2);
  return WmfRecord(0x0626, params);
}

TEST(MetafileCheck, AnEmbeddedEnhancedMetafileIsCheckedAndPlayedInstead) {
  const Bytes whole = Emf({EmfRecord(42, {0, 0, 9, 9})});
  // Its own records only stand in for it: here a bitmap without its rows.
  const Bytes stand_in = WmfRecord(0x0B41, WmfDibStretch(0));
  Bytes playable;
  Bytes embedded;
  EXPECT_OK(Metafile_CheckWmf(Wmf({EmbeddingEscape(whole), stand_in}), &playable, &embedded));
  EXPECT_EQ(embedded, whole);
  const Bytes unsafe = Emf({EmfRecord(3, {0, 0})});
  EXPECT_TRUE(Err_Failed(Metafile_CheckWmf(Wmf({EmbeddingEscape(unsafe)}), &playable, &embedded)));
  EXPECT_TRUE(embedded.empty());
  EXPECT_TRUE(Err_Failed(Metafile_CheckWmf(Wmf({stand_in}), &playable, &embedded)));
}

}  // namespace
