#pragma once

#include "imaging/coders/jbig2/coding/jbig2_huffman_table.h"
#include "imaging/coders/jbig2/coding/jbig2_int_contexts.h"
#include "imaging/coders/jbig2/coding/jbig2_refinement.h"

enum class Jbig2Field {
  kDeltaHeight,
  kDeltaWidth,
  kBitmapSize,
  kAggregateCount,
  kExportRun,
  kDeltaT,
  kFirstS,
  kDeltaS,
  kInstanceT,
  kRefineFlag,
  kRefineWidth,
  kRefineHeight,
  kRefineX,
  kRefineY,
  kRefineSize,
  kCount,
};

// The coded data of a symbol dictionary or text region, arithmetic or Huffman. A value that
// cannot be read is 0 and marks the reader as failed for good.
class CJbig2FieldReader {
 public:
  CJbig2FieldReader(ByteSpan data, bool huffman, size_t symbol_count,
                    std::span<const CJbig2HuffmanTable* const> custom_tables);

  bool Ok() const { return ok_ && !decoder_.Exhausted() && !bits_.Overrun(); }
  bool IsHuffman() const { return huffman_; }
  CMqDecoder& Decoder() { return decoder_; }

  void UseTable(Jbig2Field field, int standard_number);
  // A selector indexes the standard tables; `custom` takes the next custom table.
  void SelectTable(Jbig2Field field, unsigned selector, std::initializer_list<int> standard_numbers,
                   unsigned custom = 3);
  // Reads a text region's code for symbol IDs. Without it they all have the same length.
  void ReadSymbolIdTable();

  std::optional<int64_t> ReadOrOutOfBand(Jbig2Field field);
  int64_t Read(Jbig2Field field);
  // A field that Huffman coding stores as plain bits.
  int64_t ReadPlain(Jbig2Field field, unsigned bit_count);
  uint32_t ReadSymbolId();
  // Huffman only: whole bytes, from the next byte boundary.
  ByteSpan TakeBytes(int64_t count);
  void ReadRefinement(const CJbig2RefinementParams& params, const Jbig2Reference& reference,
                      Jbig2Contexts& contexts, CJbig2Bitmap* bitmap);

 private:
  static constexpr size_t kFieldCount = static_cast<size_t>(Jbig2Field::kCount);

  std::optional<int64_t> Decode(const CJbig2HuffmanTable* table);
  int64_t Require(std::optional<int64_t> value);
  Bytes ReadSymbolIdLengths(const CJbig2HuffmanTable& run_codes);

  ByteSpan data_;
  bool huffman_;
  bool ok_ = true;
  size_t symbol_count_;

  CMqDecoder decoder_;
  std::array<CJbig2IntContexts, kFieldCount> contexts_;
  CJbig2IaidContexts id_contexts_;

  CBitReader bits_;
  std::span<const CJbig2HuffmanTable* const> custom_tables_;
  std::array<const CJbig2HuffmanTable*, kFieldCount> tables_{};
  std::optional<CJbig2HuffmanTable> id_table_;
};
