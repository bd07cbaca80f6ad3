#include "imaging/codecs/tga/tga_file.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/text/unicode.h"
#include "imaging/codecs/support/stream_reader.h"

namespace {

constexpr uint8_t kTypeRunLength = 0x08;
constexpr uint8_t kAlphaBitsMask = 0x0F;
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopToBottom = 0x20;
constexpr uint8_t kDescriptorReserved = 0xC0;
constexpr uint8_t kDepths[] = {8, 15, 16, 24, 32};

constexpr size_t kFooterSize = 26;
constexpr std::string_view kSignature{"TRUEVISION-XFILE.\0", 18};

constexpr size_t kExtensionSize = 495;
constexpr size_t kKeyColorOffset = 470;
constexpr size_t kAttributesOffset = 494;
constexpr uint8_t kAttributesNone = 0;
constexpr uint8_t kAttributesAlpha = 3;
constexpr uint8_t kAttributesPremultiplied = 4;

struct TextField {
  uint32_t property;
  size_t offset;
  size_t size;  // with the NUL
};

constexpr TextField kTextFields[] = {
    {kPropAuthor, 2, 41}, {kPropComment, 43, 324}, {kPropTitle, 379, 41}, {kPropSoftware, 426, 41}};

}  // namespace

std::optional<TgaHeader> TgaHeader::Read(CStream& stream) {
  uint8_t bytes[kSize];
  if (!CStreamReader(stream).Read(bytes)) return std::nullopt;
  CByteReader in(bytes, ByteOrder::kLittle);
  TgaHeader header;
  header.id_length = in.U8();
  const bool has_map = in.U8() != 0;
  const uint8_t type = in.U8();
  header.kind = static_cast<TgaKind>(type & ~kTypeRunLength);
  header.run_length = type & kTypeRunLength;
  header.map_first = in.U16();
  header.map_length = in.U16();
  if (!has_map) header.map_length = 0;
  header.map_depth = in.U8();
  header.origin_x = in.U16();
  header.origin_y = in.U16();
  header.width = in.U16();
  header.height = in.U16();
  header.depth = in.U8();
  const uint8_t descriptor = in.U8();
  header.alpha_bits = descriptor & kAlphaBitsMask;
  header.right_to_left = descriptor & kRightToLeft;
  header.top_to_bottom = descriptor & kTopToBottom;
  if (header.kind < TgaKind::kColorMapped || header.kind > TgaKind::kGray ||
      std::count(std::begin(kDepths), std::end(kDepths), header.depth) == 0 ||
      (descriptor & kDescriptorReserved)) {
    return std::nullopt;
  }
  return header;
}

void TgaHeader::AppendTo(Bytes* out) const {
  CByteWriter writer(out, ByteOrder::kLittle);
  writer.U8(id_length);
  writer.U8(map_length != 0);
  writer.U8(static_cast<uint8_t>(kind) | (run_length ? kTypeRunLength : 0));
  writer.U16(map_first);
  writer.U16(map_length);
  writer.U8(map_depth);
  for (const uint16_t field : {origin_x, origin_y, width, height}) writer.U16(field);
  writer.U8(depth);
  writer.U8(alpha_bits | (right_to_left ? kRightToLeft : 0) | (top_to_bottom ? kTopToBottom : 0));
}

std::optional<uint32_t> Tga_ReadFooter(CStream& stream) {
  uint8_t footer[kFooterSize];
  const uint64_t size = stream.GetSize();
  if (size < TgaHeader::kSize + kFooterSize ||
      !CStreamReader(stream, size - kFooterSize).Read(footer) ||
      !AsText(footer).ends_with(kSignature)) {
    return std::nullopt;
  }
  return CByteReader(footer, ByteOrder::kLittle).U32();
}

bool Tga_ReadExtension(CStream& stream, uint32_t offset, CodecPageInfo* page, bool* has_alpha) {
  uint8_t area[kExtensionSize];
  CByteReader in(area, ByteOrder::kLittle);
  if (!CStreamReader(stream, offset).Read(area) || in.U16() != kExtensionSize) return false;
  for (const TextField& field : kTextFields) {
    std::string_view text = AsText(area).substr(field.offset, field.size - 1);
    text = text.substr(0, text.find('\0'));
    if (!text.empty()) page->properties.SetString(field.property, Str_AnsiToWide(text));
  }
  in.Seek(kKeyColorOffset);
  page->background_color = in.U32();
  const uint8_t attributes = area[kAttributesOffset];
  if (attributes == kAttributesNone || attributes > kAttributesPremultiplied) *has_alpha = false;
  return true;
}

Bytes Tga_MakeTrailer(const CodecPageInfo& page, bool has_alpha, uint32_t offset) {
  Bytes trailer(kExtensionSize);
  CByteWriter writer(&trailer, ByteOrder::kLittle);
  writer.Patch(0, kExtensionSize, sizeof(uint16_t));
  for (const TextField& field : kTextFields) {
    const std::string text = Str_WideToAnsi(page.properties.GetString(field.property));
    std::copy_n(text.begin(), std::min(text.size(), field.size - 1), &trailer[field.offset]);
  }
  writer.Patch(kKeyColorOffset, page.background_color, sizeof(uint32_t));
  trailer[kAttributesOffset] = has_alpha ? kAttributesAlpha : kAttributesNone;
  writer.U32(offset);
  writer.U32(0);  // no developer directory
  writer.Text(kSignature);
  return trailer;
}
