#pragma once

#include <unordered_map>
#include <variant>

#include "imaging/coders/jbig2/jbig2_types.h"
#include "imaging/coders/jbig2/segments/jbig2_budget.h"
#include "imaging/coders/jbig2/segments/jbig2_referred.h"
#include "imaging/coders/jbig2/segments/jbig2_segment.h"

// The segments of a stream being read, grouped into pages, which are decoded on request.
class CJbig2Document {
 public:
  // The data must outlive the document.
  void AddSequential(ByteSpan data);
  void AddRandomAccess(ByteSpan data);

  // Pages count from 0 in the order of their numbers.
  uint32_t CountPages() const { return static_cast<uint32_t>(pages_.size()); }
  void AssignPages();
  ErrCode GetPageInfo(uint32_t index, Jbig2PageInfo* info) const;
  ErrCode DecodePage(uint32_t index, CJbig2Bitmap* page);

 private:
  // What a segment leaves for those that refer to it; a bitmap for an intermediate region.
  using Product = std::variant<std::monostate, CJbig2SymbolDictionary, CJbig2PatternDictionary,
                               CJbig2HuffmanTable, CJbig2Bitmap>;

  struct Entry {
    CJbig2Segment header;
    ByteSpan data;
    bool complete = false;
    // Indexes of earlier entries, which rules out cycles.
    std::vector<size_t> referred;
    bool refers_to_missing = false;
    std::optional<ErrCode> result;
    Product product;
  };

  struct Page {
    std::vector<size_t> entries;
    Jbig2PageInfo info;  // of width 0 when it cannot be made out
    bool black = false;
  };

  void Add(CJbig2Segment header, CByteReader& data);
  void Resolve(Page* page) const;
  std::vector<size_t> ListWork(const Page& page) const;
  ErrCode Gather(const Entry& entry, CJbig2Budget& budget, Jbig2Referred* referred) const;
  ErrCode Decode(Entry& entry, CJbig2Budget& budget, CJbig2Bitmap* page) const;
  static ErrCode DecodeRegion(Entry& entry, const Jbig2Referred& referred, CJbig2Budget& budget,
                              CJbig2Bitmap* page);

  std::vector<Entry> entries_;
  std::unordered_map<uint32_t, size_t> entry_by_number_;
  std::vector<Page> pages_;
  // The page of the last segment, if the data ends inside the header that follows it.
  std::optional<uint32_t> cut_page_;
};
