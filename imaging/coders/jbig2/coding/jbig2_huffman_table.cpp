#include "imaging/coders/jbig2/coding/jbig2_huffman_table.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace {

using Line = CJbig2HuffmanLine;

// Ranges that follow each other from `low`, then the prefix lengths of the three special lines.
struct Description {
  int64_t low = 0;
  std::vector<std::pair<uint8_t, uint8_t>> ranges;  // prefix length, range length
  uint8_t lower = 0;
  uint8_t upper = 0;
  uint8_t out_of_band = 0;
  std::optional<int64_t> high;  // where the upper range starts, if not behind the others
};

std::optional<CJbig2HuffmanTable> BuildTable(const Description& table) {
  std::vector<Line> lines;
  int64_t next = table.low;
  for (const auto& [prefix_length, range_length] : table.ranges) {
    lines.push_back({prefix_length, range_length, Line::Kind::kRange, next});
    next += int64_t{1} << range_length;
  }
  lines.push_back({table.lower, 32, Line::Kind::kLowerRange, table.low - 1});
  lines.push_back({table.upper, 32, Line::Kind::kRange, table.high.value_or(next)});
  lines.push_back({table.out_of_band, 0, Line::Kind::kOutOfBand});
  return CJbig2HuffmanTable::Build(std::move(lines));
}

std::vector<CJbig2HuffmanTable> BuildStandardTables() {
  // clang-format off
  const Description descriptions[] = {
    {0, {{1, 4}, {2, 8}, {3, 16}}, 0, 3},
    {0, {{1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 6}}, 0, 6, 6},
    {-256, {{8, 8}, {1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 6}}, 8, 7, 6},
    {1, {{1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 6}}, 0, 5},
    {-255, {{7, 8}, {1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 6}}, 7, 6},
    {-2048, {{5, 10}, {4, 9}, {4, 8}, {4, 7}, {5, 6}, {5, 5}, {4, 5}, {2, 7}, {3, 7}, {3, 8},
             {4, 9}, {4, 10}}, 6, 6},
    {-1024, {{4, 9}, {3, 8}, {4, 7}, {5, 6}, {5, 5}, {4, 5}, {4, 5}, {5, 5}, {5, 6}, {4, 7},
             {3, 8}, {3, 9}, {3, 10}}, 5, 5},
    {-15, {{9, 3}, {8, 1}, {8, 1}, {9, 0}, {7, 0}, {4, 0}, {2, 1}, {5, 0}, {6, 0}, {3, 4}, {6, 1},
           {4, 4}, {4, 5}, {5, 6}, {5, 7}, {6, 7}, {7, 8}, {6, 10}}, 9, 9, 2},
    {-31, {{8, 4}, {9, 2}, {8, 2}, {9, 1}, {7, 1}, {4, 1}, {3, 1}, {3, 1}, {5, 1}, {6, 1}, {3, 5},
           {6, 2}, {4, 5}, {4, 6}, {5, 7}, {5, 8}, {6, 8}, {7, 9}, {6, 11}}, 9, 9, 2},
    {-21, {{7, 4}, {8, 0}, {7, 0}, {5, 0}, {2, 2}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {2, 6}, {5, 5},
           {6, 5}, {6, 6}, {6, 7}, {6, 8}, {6, 9}, {6, 10}, {7, 11}}, 8, 8, 2},
    {1, {{1, 0}, {2, 1}, {4, 0}, {4, 1}, {5, 1}, {5, 2}, {6, 2}, {7, 2}, {7, 3}, {7, 4}, {7, 5},
         {7, 6}}, 0, 7},
    {1, {{1, 0}, {2, 0}, {3, 1}, {5, 0}, {5, 1}, {6, 1}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4},
         {8, 5}}, 0, 8},
    {1, {{1, 0}, {3, 0}, {4, 0}, {5, 0}, {4, 1}, {3, 3}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5},
         {7, 6}}, 0, 7},
    {-2, {{3, 0}, {3, 0}, {1, 0}, {3, 0}, {3, 0}}},
    {-24, {{7, 4}, {6, 2}, {5, 1}, {4, 0}, {3, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 4}},
     7, 7},
  };
  // clang-format on
  std::vector<CJbig2HuffmanTable> tables;
  for (const Description& description : descriptions) tables.push_back(*BuildTable(description));
  return tables;
}

}  // namespace

std::optional<CJbig2HuffmanTable> CJbig2HuffmanTable::Build(std::vector<Line> lines) {
  std::erase_if(lines, [](const Line& line) { return line.prefix_length == 0; });
  std::ranges::stable_sort(lines, {}, &Line::prefix_length);
  CJbig2HuffmanTable table;
  uint64_t code_space = 0;
  for (const Line& line : lines) {
    if (line.prefix_length > kMaxPrefixLength) return std::nullopt;
    ++table.counts_[line.prefix_length];
    code_space += uint64_t{1} << (kMaxPrefixLength - line.prefix_length);
  }
  if (code_space > uint64_t{1} << kMaxPrefixLength) return std::nullopt;
  table.lines_ = std::move(lines);
  return table;
}

std::optional<CJbig2HuffmanTable> CJbig2HuffmanTable::FromCodeLengths(ByteSpan lengths) {
  std::vector<Line> lines;
  for (int64_t value = 0; value < std::ssize(lengths); ++value) {
    lines.push_back({.prefix_length = lengths[value], .range_low = value});
  }
  return Build(std::move(lines));
}

std::optional<CJbig2HuffmanTable> CJbig2HuffmanTable::Parse(ByteSpan data) {
  CByteReader header(data);
  const uint8_t flags = header.U8();
  const unsigned prefix_bits = (flags >> 1 & 7) + 1;
  const unsigned range_bits = (flags >> 4 & 7) + 1;
  Description table = {.low = header.I32(), .high = header.I32()};
  CBitReader reader(header.Rest());
  for (int64_t next = table.low; next < *table.high;) {
    const uint8_t prefix_length = reader.Read(prefix_bits);
    const uint8_t range_length = reader.Read(range_bits);
    if (reader.Overrun() || range_length > 32) return std::nullopt;
    table.ranges.emplace_back(prefix_length, range_length);
    next += int64_t{1} << range_length;
  }
  table.lower = reader.Read(prefix_bits);
  table.upper = reader.Read(prefix_bits);
  if (flags & 1) table.out_of_band = reader.Read(prefix_bits);
  return reader.Overrun() ? std::nullopt : BuildTable(table);
}

const CJbig2HuffmanTable& CJbig2HuffmanTable::Standard(int number) {
  static const std::vector<CJbig2HuffmanTable> kTables = BuildStandardTables();
  return kTables[number - 1];
}

bool CJbig2HuffmanTable::Decode(CBitReader& reader, std::optional<int64_t>* value) const {
  // `rank` is the code so far, less the first code of its length.
  uint64_t rank = 0;
  size_t first_line = 0;
  for (size_t length = 1; first_line < lines_.size(); ++length) {
    rank = rank << 1 | reader.Read(1);
    if (rank < counts_[length]) {
      const Line& line = lines_[first_line + rank];
      const int64_t offset = reader.Read(line.range_length);
      *value = line.range_low + (line.kind == Line::Kind::kLowerRange ? -offset : offset);
      if (line.kind == Line::Kind::kOutOfBand) value->reset();
      return !reader.Overrun();
    }
    rank -= counts_[length];
    first_line += counts_[length];
  }
  return false;
}
