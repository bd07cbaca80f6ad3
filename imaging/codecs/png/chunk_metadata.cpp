#include "imaging/codecs/png/chunk_metadata.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/filters/flate.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "imaging/codecs/support/resolution.h"

namespace {

constexpr uint32_t kChunkText = FourCC("tEXt");
constexpr uint32_t kChunkCompressedText = FourCC("zTXt");
constexpr uint32_t kChunkResolution = FourCC("pHYs");
constexpr uint32_t kChunkGamma = FourCC("gAMA");

constexpr size_t kLongestKeyword = 79;
// For all the texts of one file together.
constexpr size_t kMaxTextBytes = 1 << 20;
constexpr uint8_t kUnitMetre = 1;
constexpr double kDisplayGamma = 2.2;

constexpr std::pair<uint32_t, WStringView> kKeywords[] = {
    {kPropTitle, W("Title")},
    {kPropAuthor, W("Author")},
    {kPropDescription, W("Description")},
    {kPropCopyright, W("Copyright")},
    {kPropCreationTime, W("Creation Time")},
    {kPropSoftware, W("Software")},
    {kPropDisclaimer, W("Disclaimer")},
    {kPropWarning, W("Warning")},
    {kPropSource, W("Source")},
    {kPropComment, W("Comment")},
    {kPropAnnotation, W("Annotation")},
    {kPropUrl, W("URL")},
};

uint32_t FindTextSlot(WStringView keyword) {
  for (const auto& [id, name] : kKeywords) {
    if (Str_EqualsNoCase(keyword, name)) return id;
  }
  return kPropOtherText;
}

}  // namespace

void CChunkMetadata::Read(CChunkStream& chunks) {
  const uint32_t type = chunks.Type();
  if (type == kChunkText || type == kChunkCompressedText) {
    ReadText(chunks.ReadRest(kMaxTextBytes), type == kChunkCompressedText);
  } else if (type == kChunkResolution) {
    ReadPhys(chunks.ReadRest(9));
  } else if (type == kChunkGamma) {
    const int32_t scaled = CByteReader(chunks.ReadRest(4)).I32();
    if (scaled > 0) gamma_ = std::min(scaled / 100000.0, 21474.83);
  }
}

void CChunkMetadata::ReadText(ByteSpan data, bool compressed) {
  const size_t keyword_size = AsText(data).find('\0');
  if (keyword_size > kLongestKeyword || keyword_size + 1 == data.size()) return;
  const ByteSpan value = data.subspan(keyword_size + 1);
  if (compressed ? value[0] != 0 : value[0] < ' ') return;
  const size_t room = kMaxTextBytes - text_bytes_;
  Bytes text;
  if (compressed) {
    // Damaged or cut data keeps what came before the damage.
    Flt_FlateDecode(value.subspan(1), &text, room);
  } else {
    text = ToBytes(value.first(std::min(room, value.size())));
  }
  if (text.empty()) return;
  text_bytes_ += text.size();
  texts_[FindTextSlot(Str_FromLatin1(AsText(data.first(keyword_size))))] +=
      Str_AnsiToWide(AsText(text));
}

void CChunkMetadata::ReadPhys(ByteSpan data) {
  CByteReader reader(data);
  const int32_t x = Codec_DpiFromPixelsPerMetre(reader.U32());
  const int32_t y = Codec_DpiFromPixelsPerMetre(reader.U32());
  if (reader.U8() != kUnitMetre || x == 0 || y == 0) return;
  dpi_x_ = x;
  dpi_y_ = y;
}

void CChunkMetadata::ToProperties(CPropSet* properties) const {
  properties->SetInt(kPropDpiX, dpi_x_);
  properties->SetInt(kPropDpiY, dpi_y_);
  if (gamma_ > 0) properties->SetDouble(kPropGamma, gamma_);
  for (const auto& [id, text] : texts_) properties->SetString(id, text);
}

void CChunkMetadata::RequestGamma(ConvertRequests* fix_ups) const {
  if (gamma_ > 0) fix_ups->push_back({SaveConvertRequest::Kind::kGamma, gamma_ * kDisplayGamma});
}

ErrCode CChunkMetadata::WriteTexts(CStream& stream, const CPropSet& properties) {
  for (const auto& [id, keyword] : kKeywords) {
    const std::string text = Str_WideToAnsi(properties.GetString(id));
    if (text.empty()) continue;
    RETURN_IF_FAILED(
        Codec_WriteChunk(stream, kChunkText, AsBytes(Str_ToLatin1(keyword) + '\0' + text)));
  }
  return kOk;
}

ErrCode CChunkMetadata::WritePhys(CStream& stream, const CPropSet& properties) {
  const std::optional<int32_t> x = properties.GetInt(kPropDpiX);
  const std::optional<int32_t> y = properties.GetInt(kPropDpiY);
  if (!x && !y) return kOk;
  Bytes data;
  CByteWriter out(&data);
  out.U32(static_cast<uint32_t>(Codec_PixelsPerMetre(x ? *x : *y)));
  out.U32(static_cast<uint32_t>(Codec_PixelsPerMetre(y ? *y : *x)));
  out.U8(kUnitMetre);
  return Codec_WriteChunk(stream, kChunkResolution, data);
}

void CChunkMetadata::DescribeTexts(CodecOptionList* list) {
  for (const auto& [id, keyword] : kKeywords) list->push_back(CodecOptionDesc::Text(id, keyword));
}
