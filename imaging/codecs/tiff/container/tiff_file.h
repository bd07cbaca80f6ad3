#pragma once

#include "imaging/codecs/tiff/container/tiff_directory.h"

struct TiffHeader {
  static constexpr size_t kSize = 8;

  ErrCode Read(CStream& stream);

  ByteOrder order = ByteOrder::kLittle;
  bool valid = false;  // otherwise the byte order is a guess
  bool big = false;    // BigTIFF, whose offsets take 8 bytes: recognised, never read
  uint32_t first_offset = 0;
};

// The pages of a file: its directories, each followed by those of its SubIFD chain. Editing
// rewrites only the links of the main chain, so a page stays together with its SubIFD pages.
class CTiffFile {
 public:
  // Keeps the directories that can be reached; a broken link ends its chain, and one of the main
  // chain's is the damage of a page that could not be read.
  ErrCode LoadDirectories(CStream& stream);
  // Also starts a new file in an empty stream, and refuses a file that an edit would harm.
  ErrCode LoadForEditing(CStream& stream);

  ByteOrder Order() const { return header_.order; }
  uint32_t CountPages() const { return static_cast<uint32_t>(pages_.size()); }
  uint32_t GetOffset(uint32_t index) const { return pages_[index].offset; }
  // The directory that has this page as a SubIFD; 0 for a page of the main chain.
  uint32_t GetOwnerOffset(uint32_t index) const { return pages_[index].owner_offset; }

  // These change the list, and UpdateLinks then the file. A negative index means the end.
  ErrCode Append(CStream& stream, uint32_t offset);
  ErrCode Remove(int32_t first, int32_t count);
  ErrCode Move(int32_t first, int32_t count, int32_t destination);
  ErrCode UpdateLinks(CStream& stream);

 private:
  struct Page {
    uint32_t offset = 0;
    uint32_t owner_offset = 0;
    uint64_t link_offset = 0;
    uint32_t next_offset = 0;  // as the file has it
  };

  static Page Describe(const CTiffDirectory& directory, uint32_t offset, uint32_t owner_offset);
  ErrCode FindRange(int32_t first, int32_t count, size_t* begin, size_t* end) const;
  bool IsInMainChain(size_t index) const;

  TiffHeader header_;
  std::vector<Page> pages_;
};
