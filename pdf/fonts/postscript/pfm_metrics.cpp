#include "pdf/fonts/postscript/pfm_metrics.h"

#include "base/byte_reader.h"
#include "pdf/fonts/font_errors.h"
#include "pdf/fonts/font_flags.h"

namespace {

// Offsets in the header.
constexpr size_t kSize = 2;
constexpr size_t kAscent = 74;
constexpr size_t kWeight = 83;
constexpr size_t kPitchAndFamily = 90;
constexpr size_t kFace = 105;
constexpr size_t kSizeFields = 117;
constexpr size_t kDriverInfo = 139;
// And in the extended metrics.
constexpr size_t kMasterUnits = 12;

constexpr uint8_t kVariablePitch = 1;
constexpr uint16_t kMinSizeFields = 30;

bool ReadExtendedMetrics(CByteReader reader, PfmMetricsRecord* record) {
  reader.Skip(kMasterUnits);
  record->master_units = reader.I16();
  record->cap_height = reader.U16();
  record->x_height = reader.U16();
  record->lower_case_ascent = reader.U16();
  record->lower_case_descent = -reader.I16();
  record->slant = reader.I16();
  if (record->slant != 0) record->flags |= kFontFlagItalic;
  const int height = record->lower_case_ascent + record->lower_case_descent;
  record->line_height =
      record->master_units ? RoundCast<int32_t>(height * 1200.0 / record->master_units) : -1;
  return reader.Ok();
}

}  // namespace

ErrCode Font_ReadPfmMetrics(ByteSpan file, PfmMetricsRecord* record) {
  *record = {};
  CByteReader reader(file, ByteOrder::kLittle);
  reader.Seek(kSize);
  const uint32_t size = reader.U32();
  reader.Seek(kAscent);
  record->ascent = reader.I16();
  record->internal_leading = reader.I16();
  record->external_leading = reader.I16();
  reader.Seek(kWeight);
  record->weight = reader.U16();
  reader.Seek(kPitchAndFamily);
  if (!(reader.U8() & kVariablePitch)) record->flags |= kFontFlagFixedPitch;
  record->average_width = reader.U16();
  record->max_width = reader.U16();
  record->first_char = reader.U8();
  record->last_char = reader.U8();

  reader.Seek(kFace);
  if (const uint32_t offset = reader.U32(); offset != 0 && offset < file.size()) {
    const std::string_view rest = AsText(file.subspan(offset));
    record->face = rest.substr(0, rest.find('\0'));
  }
  reader.Seek(kSizeFields);
  const uint16_t size_fields = reader.U16();
  const uint32_t extended = reader.U32();
  reader.Seek(kDriverInfo);
  const uint32_t driver_info = reader.U32();
  if (size != file.size() && size_fields < kMinSizeFields && driver_info > 75 &&
      driver_info < 512) {
    return kErrFontInvalid;
  }
  reader.Seek(extended);
  return ReadExtendedMetrics(reader, record) ? kOk : kErrFontInvalid;
}
