#include "imaging/coders/jbig2/jbig2_document.h"

#include <algorithm>
#include <map>
#include <set>

#include "imaging/coders/jbig2/segments/jbig2_bitmap_regions.h"
#include "imaging/coders/jbig2/segments/jbig2_halftone.h"
#include "imaging/coders/jbig2/segments/jbig2_symbol_decoder.h"
#include "imaging/coders/jbig2/segments/jbig2_text_region.h"

namespace {

using enum Jbig2SegmentType;

constexpr uint32_t kUnknownHeight = 0xFFFFFFFF;
// Setting up its contexts is the least that a segment costs.
constexpr uint64_t kSegmentCost = 8192;

}  // namespace

void CJbig2Document::AddSequential(ByteSpan data) {
  // Producers leave a line end behind the segments of a PDF stream.
  constexpr size_t kMaxTrailingBytes = 2;
  for (CByteReader reader(data); reader.Remaining() > kMaxTrailingBytes;) {
    std::optional<CJbig2Segment> header = CJbig2Segment::ParseHeader(reader);
    if (!header && !entries_.empty() && entries_.back().header.type != kEndOfPage) {
      cut_page_ = entries_.back().header.page;
    }
    if (!header || header->type == kEndOfFile) break;
    Add(std::move(*header), reader);
  }
}

void CJbig2Document::AddRandomAccess(ByteSpan data) {
  CByteReader reader(data);
  std::vector<CJbig2Segment> headers;
  while (std::optional<CJbig2Segment> header = CJbig2Segment::ParseHeader(reader)) {
    if (header->type == kEndOfFile) break;
    headers.push_back(std::move(*header));
  }
  for (CJbig2Segment& header : headers) Add(std::move(header), reader);
}

void CJbig2Document::Add(CJbig2Segment header, CByteReader& data) {
  Entry entry;
  const bool measure =
      header.data_length == CJbig2Segment::kUnknownLength && header.Kind() == kGenericRegion;
  const size_t length = measure ? Jbig2_MeasureGenericRegion(data.Rest()) : header.data_length;
  entry.complete = length <= data.Remaining();
  entry.data = data.Take(std::min(length, data.Remaining()));
  for (const uint32_t number : header.referred_to) {
    if (const auto found = entry_by_number_.find(number); found != entry_by_number_.end()) {
      entry.referred.push_back(found->second);
    } else {
      entry.refers_to_missing = true;
    }
  }
  entry_by_number_[header.number] = entries_.size();
  entry.header = std::move(header);
  entries_.push_back(std::move(entry));
}

void CJbig2Document::AssignPages() {
  std::map<uint32_t, Page> by_number;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (const uint32_t number = entries_[i].header.page) by_number[number].entries.push_back(i);
  }
  for (auto& [number, page] : by_number) {
    Resolve(&page);
    pages_.push_back(std::move(page));
  }
}

void CJbig2Document::Resolve(Page* page) const {
  Jbig2PageInfo& info = page->info;
  uint32_t striped_height = 0;
  for (const size_t index : page->entries) {
    CByteReader reader(entries_[index].data);
    const Jbig2SegmentType type = entries_[index].header.type;
    if (type == kEndOfStripe) striped_height = std::max(striped_height, reader.U32() + 1);
    if (type != kPageInformation || info.width != 0) continue;
    info = {reader.U32(), reader.U32(), reader.U32(), reader.U32()};
    page->black = Jbig2_Bits(reader.U8(), 2);
    info.striped = Jbig2_Bits(reader.U16(), 15) || info.height == kUnknownHeight;
  }
  if (info.height == kUnknownHeight) info.height = striped_height;
  if (info.height == 0) info.width = 0;
}

ErrCode CJbig2Document::GetPageInfo(uint32_t index, Jbig2PageInfo* info) const {
  if (index >= pages_.size()) return kErrCodecsPageNumber;
  *info = pages_[index].info;
  return info->width == 0 ? kErrCodecsCorrupted : kOk;
}

// The page's regions and whatever they still need, in the order of the stream.
std::vector<size_t> CJbig2Document::ListWork(const Page& page) const {
  std::set<size_t> work;
  std::vector<size_t> pending;
  std::ranges::copy_if(page.entries, std::back_inserter(pending),
                       [&](size_t index) { return entries_[index].header.IsImmediateRegion(); });
  while (!pending.empty()) {
    const size_t index = pending.back();
    pending.pop_back();
    if (!work.insert(index).second) continue;
    for (const size_t referred : entries_[index].referred) {
      const Entry& entry = entries_[referred];
      if (!entry.result && !entry.header.IsImmediateRegion()) pending.push_back(referred);
    }
  }
  return {work.begin(), work.end()};
}

ErrCode CJbig2Document::DecodePage(uint32_t index, CJbig2Bitmap* page) {
  Jbig2PageInfo info;
  RETURN_IF_FAILED(GetPageInfo(index, &info));
  RETURN_IF_FAILED(page->Init(info.width, info.height));
  page->Fill(pages_[index].black);

  const Entry& last = entries_[pages_[index].entries.back()];
  const bool is_cut = !last.complete || last.header.page == cut_page_;
  bool damaged = is_cut;
  bool drawn = false;
  CJbig2Budget budget(info.width, info.height);
  const std::vector<size_t> work = ListWork(pages_[index]);
  for (const size_t i : work) {
    Entry& entry = entries_[i];
    entry.result = Decode(entry, budget, page);
    damaged |= entry.result != kOk;
    drawn |= entry.header.IsImmediateRegion() && Err_Succeeded(*entry.result);
  }
  // Only what belongs to no page is worth keeping for the next.
  for (const size_t i : work) {
    if (entries_[i].header.page == 0 && entries_[i].result == kOk) continue;
    entries_[i].result.reset();
    entries_[i].product = {};
  }
  // A page whose data ends early keeps what was decoded before the end, however little: the
  // regions that its data does not reach are left as the page's default pixel.
  return !damaged ? kOk : drawn || is_cut ? kWarnCodecsCorrupted : kErrCodecsCorrupted;
}

ErrCode CJbig2Document::Gather(const Entry& entry, CJbig2Budget& budget,
                               Jbig2Referred* referred) const {
  if (entry.refers_to_missing) return kErrCodecsCorrupted;
  for (const size_t index : entry.referred) {
    const Entry& source = entries_[index];
    RETURN_IF_FAILED(source.result.value_or(kErrCodecsCorrupted));
    if (const auto* dictionary = std::get_if<CJbig2SymbolDictionary>(&source.product)) {
      const Jbig2Symbols& symbols = dictionary->exported;
      RETURN_IF_FAILED(budget.Spend(symbols.size()));
      referred->symbols.insert(referred->symbols.end(), symbols.begin(), symbols.end());
      referred->last_dictionary = dictionary;
    }
    if (const auto* table = std::get_if<CJbig2HuffmanTable>(&source.product)) {
      referred->tables.push_back(table);
    }
    if (!referred->patterns)
      referred->patterns = std::get_if<CJbig2PatternDictionary>(&source.product);
    if (!referred->region) referred->region = std::get_if<CJbig2Bitmap>(&source.product);
  }
  return kOk;
}

ErrCode CJbig2Document::Decode(Entry& entry, CJbig2Budget& budget, CJbig2Bitmap* page) const {
  RETURN_IF_FAILED(budget.Spend(1, kSegmentCost));
  Jbig2Referred referred;
  RETURN_IF_FAILED(Gather(entry, budget, &referred));
  CByteReader reader(entry.data);
  switch (entry.header.Kind()) {
    case kSymbolDictionary:
      return Jbig2_DecodeSymbolDictionary(reader, referred, budget,
                                          &entry.product.emplace<CJbig2SymbolDictionary>());
    case kPatternDictionary:
      return Jbig2_DecodePatternDictionary(reader, budget,
                                           &entry.product.emplace<CJbig2PatternDictionary>());
    case kTable: {
      std::optional<CJbig2HuffmanTable> table = CJbig2HuffmanTable::Parse(entry.data);
      if (!table) return kErrCodecsCorrupted;
      entry.product = std::move(*table);
      return kOk;
    }
    case kTextRegion:
    case kHalftoneRegion:
    case kGenericRegion:
    case kRefinementRegion:
      return DecodeRegion(entry, referred, budget, page);
    default:
      return kOk;
  }
}

ErrCode CJbig2Document::DecodeRegion(Entry& entry, const Jbig2Referred& referred,
                                     CJbig2Budget& budget, CJbig2Bitmap* page) {
  CByteReader reader(entry.data);
  Jbig2RegionInfo info = Jbig2RegionInfo::Read(reader);
  if (!reader.Ok() || info.op > Jbig2Operator::kReplace) return kErrCodecsCorrupted;
  if (entry.header.data_length == CJbig2Segment::kUnknownLength && entry.complete) {
    info.box.height = std::min(info.box.height, CByteReader(entry.data.last(4)).U32());
  }
  CJbig2Bitmap region;
  RETURN_IF_FAILED(budget.NewBitmap(info.box.width, info.box.height, &region));

  ErrCode result = kErrCodecsCorrupted;
  bool decoded = true;
  if (entry.header.Kind() == kGenericRegion) {
    result = Jbig2_DecodeGenericRegion(reader, &region);
  } else if (entry.header.Kind() == kTextRegion) {
    result = CJbig2TextRegion::DecodeSegment(reader, referred, budget, &region);
  } else if (entry.header.Kind() == kHalftoneRegion) {
    result = Jbig2_DecodeHalftoneRegion(reader, referred, budget, &region);
  } else if (referred.region) {
    result = Jbig2_DecodeRefinementRegion(reader, *referred.region, &region);
  } else if (CJbig2Bitmap area; entry.referred.empty() && page->Extract(info.box, &area) == kOk) {
    result = Jbig2_DecodeRefinementRegion(reader, area, &region);
  } else {
    decoded = false;
  }
  // A region whose data was cut keeps what was decoded of it before the end, whatever its kind,
  // as a generic region does.
  if (Err_Failed(result) && decoded && !entry.complete && !Err_Is(result, ErrCommon::kTooLarge)) {
    result = kWarnCodecsCorrupted;
  }
  RETURN_IF_FAILED(result);

  if (entry.header.IsImmediateRegion()) {
    page->Compose(region, info.box.x, info.box.y, info.op);
  } else {
    entry.product = std::move(region);
  }
  return result;
}
