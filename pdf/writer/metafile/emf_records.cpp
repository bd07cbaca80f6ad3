#include "pdf/writer/metafile/emf_records.h"

#include "pdf/writer/pdfw_errors.h"

namespace {

constexpr uint32_t kSignature = FourCC("FME ");
constexpr size_t kDeviceSizeOffset = 72;

}  // namespace

ErrCode CEmfRecordList::Load(ByteSpan bits) {
  RETURN_IF_FAILED(ReadHeader(bits));
  while (!bits.empty()) {
    CByteReader reader(bits, ByteOrder::kLittle);
    const auto type = static_cast<EmfType>(reader.U32());
    const uint32_t size = reader.U32();
    if (type < EmfType::kHeader || type > EmfType::kLast || size < kEmfRecordStart ||
        size > bits.size()) {
      return kErrWrtMetafileParsing;
    }
    if (type == EmfType::kEof) break;
    if (type != EmfType::kGdiComment) records_.push_back({type, bits.first(size)});
    bits = bits.subspan(size);
  }
  return kOk;
}

ErrCode CEmfRecordList::ReadHeader(ByteSpan bits) {
  CByteReader reader(bits, ByteOrder::kLittle);
  const auto type = static_cast<EmfType>(reader.U32());
  reader.Seek(kEmfRecordStart + kEmfBoundsSize);
  header_.frame = Emf_ReadRect(reader);
  const uint32_t signature = reader.U32();
  reader.Seek(kDeviceSizeOffset);
  const PdfwPoint pixels = Emf_ReadPoint(reader);
  const PdfwPoint millimetres = Emf_ReadPoint(reader);
  if (!reader.Ok() || type != EmfType::kHeader || signature != kSignature ||
      header_.frame.IsFlat() || pixels.x <= 0 || pixels.y <= 0 || millimetres.x <= 0 ||
      millimetres.y <= 0) {
    return kErrWrtInvalidMetafile;
  }
  header_.pixel = {millimetres.x * 100 / pixels.x, millimetres.y * 100 / pixels.y};
  return kOk;
}

PdfwPoint Emf_ReadPoint(CByteReader& reader) { return {1.0 * reader.I32(), 1.0 * reader.I32()}; }

PdfwRect Emf_ReadRect(CByteReader& reader) {
  const PdfwPoint first = Emf_ReadPoint(reader);
  const PdfwPoint second = Emf_ReadPoint(reader);
  return {first.x, first.y, second.x, second.y};
}

CPdfWriterMatrix Emf_ReadTransform(CByteReader& reader) {
  return {reader.F32(), reader.F32(), reader.F32(), reader.F32(), reader.F32(), reader.F32()};
}

std::vector<PdfwPoint> Emf_ReadPoints(CByteReader& reader, uint32_t count, bool narrow) {
  CByteReader data(reader.Take(uint64_t{count} * (narrow ? 4 : 8)), ByteOrder::kLittle);
  std::vector<PdfwPoint> points;
  while (!data.AtEnd()) {
    points.push_back(narrow ? PdfwPoint{1.0 * data.I16(), 1.0 * data.I16()} : Emf_ReadPoint(data));
  }
  return points;
}
