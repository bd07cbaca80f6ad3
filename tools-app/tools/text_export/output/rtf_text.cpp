#include "tools-app/tools/text_export/output/rtf_text.h"

#include <optional>

#include "base/text/bidi.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tools-app/model/text/code_page_names.h"

namespace {

constexpr std::string_view kSpecialCharacters = "\"'*;\\{}";
constexpr size_t kBytesPerLine = 64;
// Of a picture's file, read at once from its temporary file: whole lines.
constexpr size_t kBytesPerPiece = kBytesPerLine << 10;
constexpr int kNormalScale = 100;

// Rounded up to whole points.
int32_t ToHalfPoints(double points) { return (ClampCast<int16_t>(points * 2 + 0.5) + 1) / 2 * 2; }

int32_t ToEmu(double points) { return ClampCast<int32_t>(points * 12700 + 0.5); }

}  // namespace

std::string CRtfText::Escape(WChar c) const {
  const bool is_half = Str_IsHighSurrogate(c) || Str_IsLowSurrogate(c);
  Bytes bytes = is_half ? Bytes() : code_pages_.Convert({&c, 1}).value_or(Bytes());
  if (bytes.empty()) bytes = {'?'};
  std::string rtf = bytes.size() > 1 ? Str_FormatA("{\\uc%d", bytes.size()) : "{";
  rtf += Str_FormatA("\\u%d", static_cast<int16_t>(c));
  for (const uint8_t byte : bytes) rtf += Str_FormatA("\\'%02X", byte);
  return rtf + "}";
}

void CRtfText::AddUnicodeText(WStringView text) {
  for (const WChar c : text) {
    const bool is_printable = (c >= ' ' && c <= '~') || c == '\t';
    if (is_printable && kSpecialCharacters.find(static_cast<char>(c)) == std::string_view::npos) {
      rtf_ += static_cast<char>(c);
      continue;
    }
    std::string& escape = escapes_[c];
    if (escape.empty()) escape = Escape(c);
    rtf_ += escape;
  }
}

void CRtfText::AddStyledText(const CRunStyle& style, WStringView text) {
  if (!Str_HasRightToLeft(text)) return AddRun(style, text, false);
  // Each run ends before the first letter of the other direction; numbers and neutrals go with
  // the letters before them.
  size_t start = 0;
  std::optional<bool> from_right;
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const TextDirection direction = Str_DirectionOf(Str_NextCodePoint(text, &i));
    if (direction != TextDirection::kLeftToRight && direction != TextDirection::kRightToLeft)
      continue;
    const bool is_right_to_left = direction == TextDirection::kRightToLeft;
    if (from_right && *from_right != is_right_to_left) {
      AddRun(style, text.substr(start, at - start), *from_right);
      start = at;
    }
    from_right = is_right_to_left;
  }
  AddRun(style, text.substr(start), from_right.value_or(false));
}

void CRtfText::AddRun(const CRunStyle& style, WStringView text, bool right_to_left) {
  Format("{\\f%d\\fs%d\\cf%d", style.font, ToHalfPoints(style.size), style.color);
  // The text of a run written from the right takes the font, size and style given for such text.
  if (right_to_left) Format("\\rtlch\\af%d\\afs%d", style.font, ToHalfPoints(style.size));
  if (const int32_t rise = ToHalfPoints(style.rise); rise > 0) Format("\\up%d", rise);
  if (style.flags & (kRunAllCaps | kRunSmallCaps))
    Add(style.flags & kRunAllCaps ? "\\caps" : "\\scaps");
  if (style.outlined) Add("\\outl");
  if (const int scale = RoundCast<int16_t>(style.horizontal_scale); scale != kNormalScale) {
    Format("\\charscalex%d", scale);
  }
  if (style.flags & kRunBold) Add(right_to_left ? "\\b\\ab" : "\\b");
  if (style.flags & kRunItalic) Add(right_to_left ? "\\i\\ai" : "\\i");
  Add(" ");
  AddUnicodeText(text);
  Add("}");
}

void CRtfText::AddPicture(const PlacedPicture& picture, double column_left, double anchor_top) {
  const TextBox& box = picture.box;
  const EncodedPicture& image = *picture.image;
  const double left = std::max(box.left - column_left, 0.0);
  Format("{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d", Tool_ToTwips(left),
         Tool_ToTwips(anchor_top - box.top), Tool_ToTwips(left + box.Width()),
         Tool_ToTwips(anchor_top - box.bottom));
  Add("\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore\\shpfhdr0\\shpwr2\\shpwrk0\\shpfblwtxt0\\"
      "shpz0");
  const std::pair<std::string_view, int32_t> properties[] = {
      {"shapeType", 75},  // a picture frame
      {"fFlipH", 0},
      {"fFlipV", 0},
      {"fLayoutInCell", 1},
      {"dxWrapDistLeft", ToEmu(box.left - picture.wrap.left)},
      {"dxWrapDistRight", ToEmu(picture.wrap.right - box.right)},
      {"dyWrapDistTop", ToEmu(picture.wrap.top - box.top)},
      {"dyWrapDistBottom", ToEmu(box.bottom - picture.wrap.bottom)}};
  for (const auto& [name, value] : properties) Format("{\\sp{\\sn %s}{\\sv %d}}", name, value);

  Add("{\\sp{\\sn "
      "pib}{\\sv{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0");
  Format("\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d%s ", image.width, image.height,
         Tool_ToTwips(box.Width()), Tool_ToTwips(box.Height()),
         image.is_jpeg ? "\\jpegblip" : "\\pngblip");
  if (!image.spilled) {
    AddHexLines(image.file);
  } else if (const ErrCode copied = CopyHexLines(*image.spilled); failure_ == kOk) {
    failure_ = copied;
  }
  Add("}}}}}");
}

void CRtfText::AddHexLines(ByteSpan file) {
  for (ByteSpan rest = file; !rest.empty();) {
    const ByteSpan line = rest.first(std::min(rest.size(), kBytesPerLine));
    Add(Str_ToHex(line));
    Add("\r\n");
    rest = rest.subspan(line.size());
  }
}

ErrCode CRtfText::CopyHexLines(CStream& file) {
  if (output_) RETURN_IF_FAILED(output_->WriteText(Take()));
  Bytes piece;
  for (int64_t offset = 0; offset < file.GetSize();) {
    const size_t size = static_cast<size_t>(
        std::min<int64_t>(file.GetSize() - offset, static_cast<int64_t>(kBytesPerPiece)));
    piece.resize(size);
    RETURN_IF_FAILED(file.ReadAt(piece, offset));
    offset += std::ssize(piece);
    AddHexLines(piece);
    if (output_) RETURN_IF_FAILED(output_->WriteText(Take()));
  }
  return kOk;
}
