#pragma once

#include "pdf/fonts/sfnt/sfnt_reader.h"

// Assembles a TrueType file from its tables.
class CSfntWriter {
 public:
  void SetTable(uint32_t tag, Bytes table) { tables_[tag] = std::move(table); }
  // Does nothing when the source lacks the table.
  void CopyTable(const CSfntReader& source, uint32_t tag);
  // Does nothing when the table does not reach the field.
  void SetField(SfntField field, uint16_t value);

  // With the directory and all checksums.
  Bytes Finish();

 private:
  std::map<uint32_t, Bytes> tables_;
};

// Appends searchRange, entrySelector and rangeShift for `count` items of `size` bytes.
void Font_WriteSearchHints(class CByteWriter& writer, size_t count, size_t size);
