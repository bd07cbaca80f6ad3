#include "imaging/coders/jbig2/segments/jbig2_field_reader.h"

#include <bit>

CJbig2FieldReader::CJbig2FieldReader(ByteSpan data, bool huffman, size_t symbol_count,
                                     std::span<const CJbig2HuffmanTable* const> custom_tables)
    : data_(data),
      huffman_(huffman),
      symbol_count_(symbol_count),
      decoder_(data),
      id_contexts_(huffman ? 0 : symbol_count),
      bits_(data),
      custom_tables_(custom_tables) {}

void CJbig2FieldReader::UseTable(Jbig2Field field, int standard_number) {
  tables_[static_cast<size_t>(field)] = &CJbig2HuffmanTable::Standard(standard_number);
}

void CJbig2FieldReader::SelectTable(Jbig2Field field, unsigned selector,
                                    std::initializer_list<int> standard_numbers, unsigned custom) {
  if (selector < standard_numbers.size()) {
    UseTable(field, standard_numbers.begin()[selector]);
  } else if (selector == custom && !custom_tables_.empty()) {
    tables_[static_cast<size_t>(field)] = custom_tables_.front();
    custom_tables_ = custom_tables_.subspan(1);
  } else {
    ok_ = false;
  }
}

void CJbig2FieldReader::ReadSymbolIdTable() {
  std::array<uint8_t, 35> run_code_lengths;
  for (uint8_t& length : run_code_lengths) length = static_cast<uint8_t>(bits_.Read(4));
  if (const auto run_codes = CJbig2HuffmanTable::FromCodeLengths(run_code_lengths)) {
    id_table_ = CJbig2HuffmanTable::FromCodeLengths(ReadSymbolIdLengths(*run_codes));
  }
  ok_ &= id_table_.has_value();
  bits_.AlignToByte();
}

Bytes CJbig2FieldReader::ReadSymbolIdLengths(const CJbig2HuffmanTable& run_codes) {
  constexpr int64_t kRepeatPrevious = 32;
  constexpr int64_t kFewZeros = 33;
  Bytes lengths;
  while (lengths.size() < symbol_count_ && Ok()) {
    const int64_t code = Require(Decode(&run_codes));
    if (code < kRepeatPrevious) {
      lengths.push_back(static_cast<uint8_t>(code));
    } else if (code != kRepeatPrevious) {
      lengths.resize(lengths.size() + (code == kFewZeros ? 3 + bits_.Read(3) : 11 + bits_.Read(7)));
    } else if (!lengths.empty()) {
      lengths.resize(lengths.size() + 3 + bits_.Read(2), uint8_t{lengths.back()});
    } else {
      ok_ = false;
    }
  }
  lengths.resize(symbol_count_);
  return lengths;
}

std::optional<int64_t> CJbig2FieldReader::Decode(const CJbig2HuffmanTable* table) {
  std::optional<int64_t> value;
  ok_ = ok_ && table && table->Decode(bits_, &value);
  return value;
}

int64_t CJbig2FieldReader::Require(std::optional<int64_t> value) {
  ok_ &= value.has_value();
  return ok_ ? *value : 0;
}

std::optional<int64_t> CJbig2FieldReader::ReadOrOutOfBand(Jbig2Field field) {
  const auto index = static_cast<size_t>(field);
  const auto value = huffman_ ? Decode(tables_[index]) : contexts_[index].Decode(decoder_);
  ok_ &= std::in_range<int32_t>(value.value_or(0));
  return Ok() ? value : std::nullopt;
}

int64_t CJbig2FieldReader::Read(Jbig2Field field) { return Require(ReadOrOutOfBand(field)); }

int64_t CJbig2FieldReader::ReadPlain(Jbig2Field field, unsigned bit_count) {
  return huffman_ ? bits_.Read(bit_count) : Read(field);
}

uint32_t CJbig2FieldReader::ReadSymbolId() {
  if (!huffman_) return id_contexts_.Decode(decoder_);
  if (id_table_) return static_cast<uint32_t>(Require(Decode(&*id_table_)));
  return bits_.Read(std::bit_width(std::max<size_t>(symbol_count_, 2) - 1));
}

ByteSpan CJbig2FieldReader::TakeBytes(int64_t count) {
  bits_.AlignToByte();
  const size_t start = bits_.BytesConsumed();
  ok_ &= RangeFits(start, count, data_.size());
  if (!ok_) return {};
  bits_.Skip(count * 8);
  return data_.subspan(start, count);
}

void CJbig2FieldReader::ReadRefinement(const CJbig2RefinementParams& params,
                                       const Jbig2Reference& reference, Jbig2Contexts& contexts,
                                       CJbig2Bitmap* bitmap) {
  // Among Huffman codes each refinement is arithmetic data of its own; the contexts carry on.
  if (huffman_) decoder_ = CMqDecoder(TakeBytes(Read(Jbig2Field::kRefineSize)));
  Jbig2_DecodeRefinement(params, reference, contexts, decoder_, bitmap);
}
