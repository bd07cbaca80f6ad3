#include "imaging/codecs/tiff/container/tiff_file.h"

#include <algorithm>
#include <unordered_set>

#include "base/byte_writer.h"
#include "base/filters/damage.h"

namespace {

constexpr uint16_t kMagic = 42;
constexpr uint16_t kBigMagic = 43;
constexpr std::string_view kEmptyFile("II*\0\0\0\0\0", TiffHeader::kSize);
constexpr uint64_t kFirstLinkOffset = 4;
constexpr size_t kLinkSize = 4;

}  // namespace

ErrCode TiffHeader::Read(CStream& stream) {
  std::array<uint8_t, kSize> data;
  RETURN_IF_FAILED(stream.ReadAt(data, 0));
  const std::string_view mark = AsText(data).substr(0, 2);
  order = mark == "MM" ? ByteOrder::kBig : ByteOrder::kLittle;
  CByteReader reader(ByteSpan(data).subspan(mark.size()), order);
  const uint16_t magic = reader.U16();
  const bool marked = mark == "MM" || mark == "II";
  valid = marked && magic == kMagic;
  big = marked && magic == kBigMagic;
  first_offset = reader.U32();
  return kOk;
}

CTiffFile::Page CTiffFile::Describe(const CTiffDirectory& directory, uint32_t offset,
                                    uint32_t owner_offset) {
  const uint64_t link_offset = offset + directory.Size();
  const Bytes link = directory.ReadRange(link_offset, kLinkSize);
  return {offset, owner_offset, link_offset, CByteReader(link, directory.Order()).U32()};
}

ErrCode CTiffFile::LoadDirectories(CStream& stream) {
  pages_.clear();
  RETURN_IF_FAILED(header_.Read(stream));
  if (header_.big) return kErrTiffBigTiff;
  std::vector<Page> pending = {{.offset = header_.first_offset}};
  std::unordered_set<uint32_t> visited = {0};
  bool is_broken = false;
  // Directories do not overlap, so together they cannot outgrow the file.
  for (int64_t room = stream.GetSize(); !pending.empty() && room > 0;) {
    const Page link = pending.back();
    pending.pop_back();
    if (!visited.insert(link.offset).second) continue;
    CTiffDirectory directory(stream, Order());
    const ErrCode loaded = directory.Load(link.offset);
    // A SubIFD may point at something else than a directory; a page of the main chain may not.
    is_broken |= Err_Failed(loaded) && link.owner_offset == 0;
    if (Err_Failed(loaded)) continue;
    room -= directory.Size();
    const Page page = Describe(directory, link.offset, link.owner_offset);
    // SubIFDs also hold things other than pictures, such as a bare pointer to a preview.
    if (page.owner_offset == 0 || directory.FindEntry(TiffTag::kImageLength))
      pages_.push_back(page);
    pending.push_back({page.next_offset, link.owner_offset});
    if (const auto children = directory.GetInts(TiffTag::kSubIfds, 2); children.size() == 1) {
      pending.push_back({children[0], link.offset});
    }
  }
  // A page of the main chain that could not be read, as in a file cut before its last directory,
  // is damage said as every decoder says it: with not one read, nothing is there to show.
  const bool lost = is_broken || (pages_.empty() && header_.first_offset != 0);
  const uint64_t found = pages_.size();
  return DamageReport{.expected = found + (lost ? 1 : 0), .got = found}.Outcome();
}

ErrCode CTiffFile::LoadForEditing(CStream& stream) {
  if (stream.GetSize() == 0) RETURN_IF_FAILED(stream.WriteText(kEmptyFile));
  RETURN_IF_FAILED(LoadDirectories(stream));
  if (!header_.valid) return kErrTiffInvalid;
  const bool is_cut = std::ranges::any_of(pages_, [&](const Page& page) {
    return !RangeFits(page.link_offset, kLinkSize, stream.GetSize());
  });
  return is_cut || (pages_.empty() && header_.first_offset != 0) ? kErrTiffDirectory : kOk;
}

ErrCode CTiffFile::Append(CStream& stream, uint32_t offset) {
  CTiffDirectory directory(stream, Order());
  RETURN_IF_FAILED(directory.Load(offset));
  pages_.push_back(Describe(directory, offset, 0));
  return kOk;
}

bool CTiffFile::IsInMainChain(size_t index) const {
  return index == pages_.size() || pages_[index].owner_offset == 0;
}

ErrCode CTiffFile::FindRange(int32_t first, int32_t count, size_t* begin, size_t* end) const {
  const size_t total = pages_.size();
  const size_t wanted = count < 0 ? total : std::min<size_t>(count, total);
  if (count == 0) return kErrTiffArgument;
  *begin = first < 0 ? total - wanted : first;
  if (*begin >= total) return kErrTiffPageNumber;
  *end = std::min(*begin + wanted, total);
  return IsInMainChain(*begin) && IsInMainChain(*end) ? kOk : kErrTiffOperation;
}

ErrCode CTiffFile::Remove(int32_t first, int32_t count) {
  size_t begin = 0, end = 0;
  RETURN_IF_FAILED(FindRange(first, count, &begin, &end));
  pages_.erase(pages_.begin() + begin, pages_.begin() + end);
  return kOk;
}

ErrCode CTiffFile::Move(int32_t first, int32_t count, int32_t destination) {
  size_t begin = 0, end = 0;
  RETURN_IF_FAILED(FindRange(first, count, &begin, &end));
  const size_t place =
      destination < 0 ? pages_.size() : std::min<size_t>(destination, pages_.size());
  if (place >= begin && place < end) return kErrTiffArgument;
  if (!IsInMainChain(place)) return kErrTiffOperation;
  const auto at = [&](size_t index) { return pages_.begin() + index; };
  if (place < begin) {
    std::rotate(at(place), at(begin), at(end));
  } else {
    std::rotate(at(begin), at(end), at(place));
  }
  return kOk;
}

ErrCode CTiffFile::UpdateLinks(CStream& stream) {
  uint32_t successor = 0;
  const auto link = [&](uint64_t link_offset, uint32_t* stored) {
    if (std::exchange(*stored, successor) == successor) return kOk;
    Bytes field;
    CByteWriter(&field, Order()).U32(successor);
    RETURN_IF_FAILED(stream.SeekTo(link_offset));
    return stream.Write(field).Code();
  };
  // From the back, so that new pages are whole chains before anything points at them.
  for (auto page = pages_.rbegin(); page != pages_.rend(); ++page) {
    if (page->owner_offset != 0) continue;
    RETURN_IF_FAILED(link(page->link_offset, &page->next_offset));
    successor = page->offset;
  }
  return link(kFirstLinkOffset, &header_.first_offset);
}
