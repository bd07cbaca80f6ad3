#pragma once

#include <cstdint>
#include <vector>

// The code tables of ITU-T T.4, shared by the encoder and the decoder.
namespace fax {

struct Code {
  uint8_t length;
  uint16_t bits;
};

// Terminating codes for the runs 0 to 63, then make-up codes for 64, 128, ... 2560.
inline constexpr unsigned kRunCodeCount = 104;
inline constexpr unsigned kFirstMakeUp = 64;
inline constexpr unsigned kLongestMakeUp = 2560;

inline constexpr Code kWhiteRuns[kRunCodeCount] = {
    {8, 0x35},  {6, 0x07},  {4, 0x07},  {4, 0x08},  {4, 0x0B},  {4, 0x0C},  {4, 0x0E},  {4, 0x0F},
    {5, 0x13},  {5, 0x14},  {5, 0x07},  {5, 0x08},  {6, 0x08},  {6, 0x03},  {6, 0x34},  {6, 0x35},
    {6, 0x2A},  {6, 0x2B},  {7, 0x27},  {7, 0x0C},  {7, 0x08},  {7, 0x17},  {7, 0x03},  {7, 0x04},
    {7, 0x28},  {7, 0x2B},  {7, 0x13},  {7, 0x24},  {7, 0x18},  {8, 0x02},  {8, 0x03},  {8, 0x1A},
    {8, 0x1B},  {8, 0x12},  {8, 0x13},  {8, 0x14},  {8, 0x15},  {8, 0x16},  {8, 0x17},  {8, 0x28},
    {8, 0x29},  {8, 0x2A},  {8, 0x2B},  {8, 0x2C},  {8, 0x2D},  {8, 0x04},  {8, 0x05},  {8, 0x0A},
    {8, 0x0B},  {8, 0x52},  {8, 0x53},  {8, 0x54},  {8, 0x55},  {8, 0x24},  {8, 0x25},  {8, 0x58},
    {8, 0x59},  {8, 0x5A},  {8, 0x5B},  {8, 0x4A},  {8, 0x4B},  {8, 0x32},  {8, 0x33},  {8, 0x34},
    {5, 0x1B},  {5, 0x12},  {6, 0x17},  {7, 0x37},  {8, 0x36},  {8, 0x37},  {8, 0x64},  {8, 0x65},
    {8, 0x68},  {8, 0x67},  {9, 0xCC},  {9, 0xCD},  {9, 0xD2},  {9, 0xD3},  {9, 0xD4},  {9, 0xD5},
    {9, 0xD6},  {9, 0xD7},  {9, 0xD8},  {9, 0xD9},  {9, 0xDA},  {9, 0xDB},  {9, 0x98},  {9, 0x99},
    {9, 0x9A},  {6, 0x18},  {9, 0x9B},  {11, 0x08}, {11, 0x0C}, {11, 0x0D}, {12, 0x12}, {12, 0x13},
    {12, 0x14}, {12, 0x15}, {12, 0x16}, {12, 0x17}, {12, 0x1C}, {12, 0x1D}, {12, 0x1E}, {12, 0x1F},
};

inline constexpr Code kBlackRuns[kRunCodeCount] = {
    {10, 0x37}, {3, 0x02},  {2, 0x03},  {2, 0x02},  {3, 0x03},  {4, 0x03},  {4, 0x02},  {5, 0x03},
    {6, 0x05},  {6, 0x04},  {7, 0x04},  {7, 0x05},  {7, 0x07},  {8, 0x04},  {8, 0x07},  {9, 0x18},
    {10, 0x17}, {10, 0x18}, {10, 0x08}, {11, 0x67}, {11, 0x68}, {11, 0x6C}, {11, 0x37}, {11, 0x28},
    {11, 0x17}, {11, 0x18}, {12, 0xCA}, {12, 0xCB}, {12, 0xCC}, {12, 0xCD}, {12, 0x68}, {12, 0x69},
    {12, 0x6A}, {12, 0x6B}, {12, 0xD2}, {12, 0xD3}, {12, 0xD4}, {12, 0xD5}, {12, 0xD6}, {12, 0xD7},
    {12, 0x6C}, {12, 0x6D}, {12, 0xDA}, {12, 0xDB}, {12, 0x54}, {12, 0x55}, {12, 0x56}, {12, 0x57},
    {12, 0x64}, {12, 0x65}, {12, 0x52}, {12, 0x53}, {12, 0x24}, {12, 0x37}, {12, 0x38}, {12, 0x27},
    {12, 0x28}, {12, 0x58}, {12, 0x59}, {12, 0x2B}, {12, 0x2C}, {12, 0x5A}, {12, 0x66}, {12, 0x67},
    {10, 0x0F}, {12, 0xC8}, {12, 0xC9}, {12, 0x5B}, {12, 0x33}, {12, 0x34}, {12, 0x35}, {13, 0x6C},
    {13, 0x6D}, {13, 0x4A}, {13, 0x4B}, {13, 0x4C}, {13, 0x4D}, {13, 0x72}, {13, 0x73}, {13, 0x74},
    {13, 0x75}, {13, 0x76}, {13, 0x77}, {13, 0x52}, {13, 0x53}, {13, 0x54}, {13, 0x55}, {13, 0x5A},
    {13, 0x5B}, {13, 0x64}, {13, 0x65}, {11, 0x08}, {11, 0x0C}, {11, 0x0D}, {12, 0x12}, {12, 0x13},
    {12, 0x14}, {12, 0x15}, {12, 0x16}, {12, 0x17}, {12, 0x1C}, {12, 0x1D}, {12, 0x1E}, {12, 0x1F},
};

inline constexpr Code kEol = {12, 1};
inline constexpr Code kPass = {4, 1};
inline constexpr Code kHorizontal = {3, 1};
// For a1 - b1 from -3 to 3.
inline constexpr int kMaxVertical = 3;
inline constexpr Code kVertical[] = {{7, 2}, {6, 2}, {3, 2}, {1, 1}, {3, 3}, {6, 3}, {7, 3}};

// Of a one-dimensional page, the decoder takes five end-of-line codes in a row as its end; the
// encoder writes the six of a return to control.
inline constexpr int kGroup3EndEols = 5;
inline constexpr int kGroup3WrittenEndEols = 6;
inline constexpr int kGroup4EndEols = 2;

// Walks the changing elements of a reference line. Before the first pixel a0 is -1.
class CReferenceLine {
 public:
  CReferenceLine(const std::vector<uint32_t>& changes, uint32_t width)
      : changes_(changes), width_(width) {}

  // Moves to b1: the first change right of a0 to the colour opposite to a0's.
  void Locate(int64_t a0, bool black) {
    while (index_ > 0 && At(index_ - 1) > a0) --index_;
    while (index_ < changes_.size() && At(index_) <= a0) ++index_;
    if (index_ % 2 != black) ++index_;
  }
  int64_t B1() const { return At(index_); }
  int64_t B2() const { return At(index_ + 1); }

 private:
  int64_t At(std::size_t index) const { return index < changes_.size() ? changes_[index] : width_; }

  const std::vector<uint32_t>& changes_;
  uint32_t width_;
  std::size_t index_ = 0;
};

}  // namespace fax
