#pragma once

#include "base/byte_reader.h"
#include "base/error.h"
#include "pdf/writer/geometry.h"
#include "pdf/writer/metafile/emf_types.h"

inline constexpr size_t kEmfRecordStart = 8;  // the type and the size
inline constexpr size_t kEmfBoundsSize = 16;

struct EmfRecord {
  EmfType type;
  ByteSpan bytes;

  // What Emf_MarkRasterIdioms found.
  bool dropped = false;
  // The next so many shapes are not painted, but clip what follows them.
  uint32_t clip_shapes = 0;
  // That clip ends behind this record.
  bool ends_clip = false;

  // Stands behind the type and the size; offsets count from the record's start.
  CByteReader Fields() const {
    CByteReader reader(bytes, ByteOrder::kLittle);
    reader.Skip(kEmfRecordStart);
    return reader;
  }
};

struct EmfHeader {
  PdfwRect frame;  // hundredths of a millimetre, with y growing downwards
  PdfwSize pixel;  // of the reference device, in the same unit
};

// The records of a metafile in playing order. They point into its bits.
class CEmfRecordList {
 public:
  ErrCode Load(ByteSpan bits);

  const EmfHeader& Header() const { return header_; }
  std::span<EmfRecord> Records() { return records_; }

 private:
  ErrCode ReadHeader(ByteSpan bits);

  EmfHeader header_;
  std::vector<EmfRecord> records_;
};

PdfwPoint Emf_ReadPoint(CByteReader& reader);
PdfwRect Emf_ReadRect(CByteReader& reader);
CPdfWriterMatrix Emf_ReadTransform(CByteReader& reader);
// Of 16 or 32 bits a coordinate. Empty, with the reader failed, when they are not all there.
std::vector<PdfwPoint> Emf_ReadPoints(CByteReader& reader, uint32_t count, bool narrow);
