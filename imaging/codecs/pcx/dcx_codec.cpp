#include "imaging/codecs/pcx/dcx_codec.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/byte_writer.h"
#include "imaging/codecs/pcx/pcx_codec.h"
#include "imaging/codecs/pcx/pcx_image.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

constexpr std::string_view kMagic = "\xB1\x68\xDE\x3A";
constexpr uint64_t kEntrySize = 4;
constexpr uint64_t kCopyPieceSize = 256 * 1024;
constexpr ErrCode kWarnPagesLeftOut =
    Codec_FormatError(ErrCommon::kTooLarge, ErrSeverity::kWarning);

using Offsets = std::vector<uint64_t>;

// The file ends with the pages written: the next would start past what an offset can reach.
ErrCode PagesLeftOut(size_t written) {
  return Err_FailWith(kWarnPagesLeftOut, "the file holds only its first " +
                                             std::to_string(written) +
                                             " pages, as the next would start past the 4 GiB "
                                             "that a DCX file holds");
}

// The magic number, the offsets and the zero that ends them.
uint64_t TableSize(size_t pages) { return kMagic.size() + (pages + 1) * kEntrySize; }

struct DcxTable {
  Offsets pages;        // the entries that lead to a PCX header
  bool ended = false;   // by its zero
  bool strays = false;  // some entry leads to something else
  bool last_is_page = false;
};

std::optional<DcxTable> ScanTable(CStream& stream) {
  if (!Codec_StartsWith(stream, kMagic)) return std::nullopt;
  DcxTable table;
  CStreamReader reader(stream, kMagic.size());
  for (uint8_t entry[kEntrySize]; !table.ended && reader.Read(entry);) {
    const uint32_t offset = CByteReader(entry, ByteOrder::kLittle).U32();
    table.ended = offset == 0;
    if (table.ended) break;
    table.last_is_page = PcxHeader::Read(stream, offset).has_value();
    table.strays |= !table.last_is_page;
    if (table.last_is_page) table.pages.push_back(offset);
  }
  return table;
}

CodecMatch Codec_DcxProbe(CStream& stream) {
  const auto table = ScanTable(stream);
  if (!table || table->pages.empty()) return CodecMatch::kNone;
  return table->ended && table->last_is_page ? CodecMatch::kCertain : CodecMatch::kLikely;
}

// Only a sound table is edited: with stray entries, page numbers and entries would not agree.
ErrCode ReadTable(CStream& stream, Offsets* pages) {
  const auto table = ScanTable(stream);
  if (!table) return kErrFormatInvalid;
  *pages = table->pages;
  const auto inside_table = [&](uint64_t offset) { return offset < TableSize(pages->size()); };
  return !table->ended || table->strays || std::any_of(pages->begin(), pages->end(), inside_table)
             ? kErrFormatCorrupted
             : kOk;
}

ErrCode WriteTable(CStream& stream, const Offsets& pages) {
  Bytes table = ToBytes(AsBytes(kMagic));
  CByteWriter writer(&table, ByteOrder::kLittle);
  for (const uint64_t offset : pages) writer.U32(static_cast<uint32_t>(offset));
  writer.U32(0);
  RETURN_IF_FAILED(stream.SeekTo(0));
  return stream.Write(table).Code();
}

// Maps each page's offset to its end: the nearest larger offset, or the end of the stream.
std::map<uint64_t, uint64_t> FindExtents(const Offsets& pages, uint64_t end) {
  std::map<uint64_t, uint64_t> extents;
  for (const uint64_t offset : std::set(pages.begin(), pages.end(), std::greater())) {
    extents[offset] = std::exchange(end, offset);
  }
  return extents;
}

// The ranges may overlap.
ErrCode MoveBytes(CStream& stream, uint64_t from, uint64_t to, uint64_t size) {
  Bytes piece;
  for (uint64_t done = 0; done < size && from != to; done += piece.size()) {
    piece.resize(std::min(kCopyPieceSize, size - done));
    const uint64_t place = to < from ? done : size - done - piece.size();
    RETURN_IF_FAILED(stream.ReadAt(piece, static_cast<int64_t>(from + place)));
    RETURN_IF_FAILED(stream.SeekTo(static_cast<int64_t>(to + place)));
    RETURN_IF_FAILED(stream.Write(piece));
  }
  return kOk;
}

// Adds the pages at the end of the stream. One that fails is taken off again.
ErrCode AppendImages(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress,
                     Offsets* offsets) {
  return Codec_WithRowProgress(pages, progress, [&] {
    for (CodecWritePage& page : pages) {
      const int64_t start = stream.GetSize();
      if (start > UINT32_MAX) return PagesLeftOut(offsets->size());
      RETURN_IF_FAILED(stream.SeekTo(start));
      if (const ErrCode result = CPcxImage::WriteImage(stream, page, progress); result != kOk) {
        stream.SetSize(start);
        return result;
      }
      offsets->push_back(start);
    }
    return kOk;
  });
}

// Moves the pages that follow a table made for `reserved` pages, so that the table fits the pages
// written, as though it had been made for them.
ErrCode FitTable(CStream& stream, size_t reserved, Offsets* offsets) {
  const uint64_t from = TableSize(reserved);
  const uint64_t to = TableSize(offsets->size());
  if (from == to) return kOk;
  const uint64_t size = stream.GetSize() - from;
  for (uint64_t& offset : *offsets) offset = offset - from + to;
  if (to > from) RETURN_IF_FAILED(stream.SetSize(static_cast<int64_t>(to + size)));
  RETURN_IF_FAILED(MoveBytes(stream, from, to, size));
  return stream.SetSize(static_cast<int64_t>(to + size)).Code();
}

// Resolves negative values against the number of pages and cuts the block at the last page.
ErrCode ResolveBlock(int32_t total, int32_t* first, int32_t* count) {
  if (*first < 0) *first = total - *count;
  if (*first < 0 || *first >= total) return kErrFormatPageNumber;
  if (*count < 0 || *count > total - *first) *count = total - *first;
  return kOk;
}

class CDcxCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    const auto table = ScanTable(stream);
    if (!table) return Codec_Unsupported("no DCX page table");
    if (table->pages.empty()) return kErrFormatCorrupted;
    const auto extents = FindExtents(table->pages, stream.GetSize());
    images_.clear();
    for (const uint64_t start : table->pages) images_.emplace_back(start, extents.at(start));
    *page_count = static_cast<uint32_t>(images_.size());
    // An entry that leads past the end, or to no page, is most often one of a file cut short.
    return table->ended && !table->strays ? kOk : kWarnFormatCorrupted;
  }

  ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) override {
    if (index >= images_.size()) return kErrFormatPageNumber;
    return images_[index].GetPageInfo(stream, kFormatDcx, page);
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    if (index >= images_.size()) return kErrFormatPageNumber;
    return images_[index].ReadImage(stream, page, progress);
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    if (page->info.properties.GetInt<uint32_t>(kPropFormat) != kFormatDcx) return kErrFormatOption;
    return CPcxImage::PrepareWrite(page);
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    RETURN_IF_FAILED(WriteTable(stream, Offsets(pages.size())));
    Offsets offsets;
    const ErrCode result = AppendImages(stream, pages, progress, &offsets);
    RETURN_IF_FAILED(WriteTable(stream, offsets));
    return result;
  }

  // The table is made for the pages expected, and moves the pages only when there are more or
  // fewer. A page that would start past 4 GiB, once the table fits, ends the file.
  ErrCode WriteEach(CStream& stream, const CodecNextPage& next, uint32_t expected,
                    CProgress& progress) override {
    const size_t reserved = std::max<size_t>(expected, 1);
    RETURN_IF_FAILED(WriteTable(stream, Offsets(reserved)));
    Offsets offsets;
    ErrCode result = kOk;
    for (CodecWritePage* page = nullptr; result == kOk;) {
      RETURN_IF_FAILED(next(&page));
      if (!page) break;
      const uint64_t start = stream.GetSize() - TableSize(reserved) + TableSize(offsets.size() + 1);
      result = start > UINT32_MAX ? PagesLeftOut(offsets.size())
                                  : AppendImages(stream, {page, 1}, progress, &offsets);
      RETURN_IF_FAILED(result);
    }
    RETURN_IF_FAILED(FitTable(stream, reserved, &offsets));
    RETURN_IF_FAILED(WriteTable(stream, offsets));
    return result;
  }

  // The new images go to the end first, where a failure or a cancel can still be undone. Only
  // then do the old ones move up to make room for the longer table.
  ErrCode InsertPages(int32_t index, CStream& stream, std::span<CodecWritePage> pages,
                      CProgress& progress) override {
    Offsets offsets;
    RETURN_IF_FAILED(ReadTable(stream, &offsets));
    if (index > std::ssize(offsets)) return kErrFormatPageNumber;
    const uint64_t old_size = stream.GetSize();
    const uint64_t growth = pages.size() * kEntrySize;
    RETURN_IF_FAILED(stream.SetSize(static_cast<int64_t>(old_size + growth)));
    Offsets added;
    const ErrCode result = Err_Guard(ErrFacilityId::kFormatBase,
                                     [&] { return AppendImages(stream, pages, progress, &added); });
    if (result != kOk) {
      stream.SetSize(static_cast<int64_t>(old_size));
      return result == kWarnPagesLeftOut ? Codec_TooLarge("more pages than a DCX file holds")
                                         : result;
    }
    const uint64_t data = TableSize(offsets.size());
    for (uint64_t& offset : offsets) offset += growth;
    offsets.insert(index < 0 ? offsets.end() : offsets.begin() + index, added.begin(), added.end());
    RETURN_IF_FAILED(MoveBytes(stream, data, data + growth, old_size - data));
    return WriteTable(stream, offsets);
  }

  ErrCode RemovePages(int32_t first, int32_t count, CStream& stream, CProgress& progress) override {
    if (count == 0 || (first < 0 && count < 0)) return kErrFormatArgument;
    Offsets offsets;
    RETURN_IF_FAILED(ReadTable(stream, &offsets));
    RETURN_IF_FAILED(ResolveBlock(ClampCast<int32_t>(offsets.size()), &first, &count));
    if (count == std::ssize(offsets)) return kErrFormatArgument;
    const auto extents = FindExtents(offsets, stream.GetSize());
    offsets.erase(offsets.begin() + first, offsets.begin() + first + count);
    progress.Begin(count);
    const ErrCode result = Compact(stream, extents, offsets);
    progress.End();
    return result;
  }

  ErrCode MovePages(int32_t first, int32_t count, int32_t destination, CStream& stream) override {
    if (count == 0 || (first < 0 && (count < 0 || destination < 0))) return kErrFormatArgument;
    Offsets offsets;
    RETURN_IF_FAILED(ReadTable(stream, &offsets));
    const int32_t total = ClampCast<int32_t>(offsets.size());
    RETURN_IF_FAILED(ResolveBlock(total, &first, &count));
    if (destination < 0) destination = total;
    if (destination > total || (destination >= first && destination <= first + count)) {
      return kErrFormatPageNumber;
    }
    const auto block = offsets.begin() + first;
    if (destination < first) {
      std::rotate(offsets.begin() + destination, block, block + count);
    } else {
      std::rotate(block, block + count, offsets.begin() + destination);
    }
    return WriteTable(stream, offsets);
  }

 private:
  // Moves the images together in the order of the file, so none overwrites one still to move.
  static ErrCode Compact(CStream& stream, const std::map<uint64_t, uint64_t>& extents,
                         Offsets kept) {
    std::map<uint64_t, uint64_t> new_places;
    uint64_t end = TableSize(kept.size());
    for (const uint64_t start : std::set(kept.begin(), kept.end())) {
      const uint64_t size = extents.at(start) - start;
      RETURN_IF_FAILED(MoveBytes(stream, start, end, size));
      new_places[start] = std::exchange(end, end + size);
    }
    for (uint64_t& offset : kept) offset = new_places[offset];
    RETURN_IF_FAILED(WriteTable(stream, kept));
    return stream.SetSize(static_cast<int64_t>(end)).Code();
  }

  std::vector<CPcxImage> images_;
};

}  // namespace

CodecDescriptor Codec_DescribeDcx() {
  CodecDescriptor codec = Codec_DescribePcx();
  codec.format = kFormatDcx;
  codec.display_name = W("DCX - Multipage PCX");
  codec.filter = W("*.dcx");
  codec.short_name = W("Multipage PCX");
  codec.mime_type = W("image/x-dcx");
  codec.flags |= kCodecMultiPage | kCodecInsertsPages | kCodecRemovesPages | kCodecMovesPages |
                 kCodecWritesEach;
  codec.probe = Codec_DcxProbe;
  codec.create = Codec_Create<CDcxCodec>;
  return codec;
}
