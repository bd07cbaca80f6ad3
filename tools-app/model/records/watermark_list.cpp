#include "tools-app/model/records/watermark_list.h"

#include <algorithm>

#include "base/text/format.h"
#include "tools-app/model/records/stored_list.h"
#include "tools-app/settings/settings_tree.h"

namespace {

constexpr uint32_t kHeaderSize = 224;
constexpr size_t kPadding = 4;
constexpr size_t kSpanSize = 8;

template <typename... Fields>
void ReadFields(CByteReader& block, Fields&... fields) {
  const auto read = [&]<typename T>(T& field) {
    if constexpr (std::is_same_v<T, double>) {
      field = block.F64();
    } else {
      field = static_cast<T>(block.I32());
    }
  };
  (read(fields), ...);
}

template <typename... Fields>
void WriteFields(CByteWriter& block, Fields... fields) {
  const auto write = [&]<typename T>(T field) {
    if constexpr (std::is_same_v<T, double>) {
      block.F64(field);
    } else {
      block.U32(static_cast<uint32_t>(field));
    }
  };
  (write(fields), ...);
}

bool ReadPages(CByteReader& block, CPageSelection* pages) {
  pages->SetKind(static_cast<PageRangeKind>(block.I32()));
  const uint32_t count = block.U32();
  CByteReader stored = block.Slice(block.U32(), uint64_t{count} * kSpanSize);
  if (pages->GetKind() != PageRangeKind::kExactly) return true;
  std::vector<PageSpan> spans;
  while (!stored.AtEnd()) spans.push_back({stored.I32(), stored.I32()});
  pages->SetRanges(std::move(spans));
  return stored.Ok();
}

bool Deserialize(CByteReader& block, WatermarkValues& item) {
  auto& [style, font, text, display_text] = item.text_part;
  WatermarkValues::ImagePart& image = item.image_part;
  item.name = Set_ReadReferredText(block);
  ReadFields(block, item.enabled, item.type, item.vertical_align, item.horizontal_align);
  block.Skip(kPadding);
  ReadFields(block, item.vertical_indent, item.horizontal_indent, item.angle, item.opacity,
             item.foreground, item.fit_to_page);
  if (!ReadPages(block, &item.pages)) return false;
  ReadFields(block, style.size, style.align, style.new_line_mode, style.char_space,
             style.word_space, style.line_space, style.line_width, style.scale,
             style.paragraph_indent, style.paragraph_space, style.rendering_mode, style.color);
  font.name = Set_ReadReferredText(block);
  ReadFields(block, font.weight, font.italic);
  block.Skip(kPadding);
  text = Set_ReadReferredText(block);
  // Inverted, since older values have a zero here.
  item.page_part.keep_aspect = block.U32() == 0;
  image.file_name = Set_ReadReferredText(block);
  ReadFields(block, image.page, image.transparent_color, image.keep_aspect, image.width,
             image.height);
  item.page_part.file_name = Set_ReadReferredText(block);
  ReadFields(block, item.page_part.number);
  return block.Ok();
}

void Serialize(const WatermarkValues& item, CStoredListWriter& block) {
  const auto& [style, font, text, display_text] = item.text_part;
  const WatermarkValues::ImagePart& image = item.image_part;
  block.BeginBlock();
  const size_t name_field = block.ReserveOffset();
  WriteFields(block, item.enabled, item.type, item.vertical_align, item.horizontal_align);
  block.Zeros(kPadding);
  WriteFields(block, item.vertical_indent, item.horizontal_indent, item.angle, item.opacity,
              item.foreground, item.fit_to_page, item.pages.GetKind(),
              item.pages.GetSpans().size());
  const size_t spans_field = block.ReserveOffset();
  WriteFields(block, style.size, style.align, style.new_line_mode, style.char_space,
              style.word_space, style.line_space, style.line_width, style.scale,
              style.paragraph_indent, style.paragraph_space, style.rendering_mode, style.color);
  const size_t face_field = block.ReserveOffset();
  WriteFields(block, font.weight, font.italic);
  block.Zeros(kPadding);
  const size_t text_field = block.ReserveOffset();
  WriteFields(block, !item.page_part.keep_aspect);
  const size_t image_file_field = block.ReserveOffset();
  WriteFields(block, image.page, image.transparent_color, image.keep_aspect, image.width,
              image.height);
  const size_t page_file_field = block.ReserveOffset();
  WriteFields(block, item.page_part.number);

  block.ReferredText(name_field, item.name);
  block.ReferHere(spans_field);
  for (const PageSpan& span : item.pages.GetSpans()) WriteFields(block, span.first, span.last);
  block.ReferredText(text_field, text);
  block.ReferredText(face_field, font.name);
  block.ReferredText(image_file_field, image.file_name);
  block.ReferredText(page_file_field, item.page_part.file_name);
}

}  // namespace

void CWatermarkList::Load(const CSettingsTree& settings) {
  DeleteAll();
  mode = settings.GetInt<WatermarkMode>(kKeyDocumentWatermarksMode);
  if (mode == WatermarkMode::kSingle) return AddNew<CWatermarkItem>()->LoadKeys(settings);
  if (mode != WatermarkMode::kGlobal) mode = WatermarkMode::kPrivate;
  const ByteSpan value = mode == WatermarkMode::kGlobal
                             ? App_GetSettings().GetBinary(kKeyApplicationGlobalsWatermarks)
                             : settings.GetBinary(kKeyDocumentWatermarks);
  Set_ReadStoredList(value, kHeaderSize, [&](CByteReader& block) {
    WatermarkValues item;
    return Deserialize(block, item) && AddNew<CWatermarkItem>(std::move(item));
  });
}

void CWatermarkList::Save(CSettingsTree& settings) const {
  settings.SetInt(kKeyDocumentWatermarksMode, mode);
  const std::vector<CWatermarkItem*> items = All<CWatermarkItem>();
  if (mode == WatermarkMode::kSingle) {
    if (!items.empty()) items.back()->SaveKeys(settings);
    return;
  }
  Bytes value;
  CStoredListWriter writer(&value, kHeaderSize);
  for (const CWatermarkItem* item : items) Serialize(*item, writer);
  if (mode == WatermarkMode::kGlobal) {
    App_GetSettings().SetBinary(kKeyApplicationGlobalsWatermarks, value);
  } else {
    settings.SetBinary(kKeyDocumentWatermarks, value);
  }
}

WString CWatermarkList::NewName(WStringView noun) const {
  const std::vector<CWatermarkItem*> items = All<CWatermarkItem>();
  for (int number = 1;; ++number) {
    const WString mark = Str_Format(W("#%d"), number);
    const auto holds_mark = [&](const CWatermarkItem* item) {
      return item->name.find(mark) != mark.npos;
    };
    if (std::none_of(items.begin(), items.end(), holds_mark))
      return Str_Format(W("%s %s"), noun, mark);
  }
}

void CWatermarkList::Apply(CItemArray* destination, bool share) const {
  destination->DeleteAll();
  for (CWatermarkItem* item : All<CWatermarkItem>()) {
    if (share) {
      destination->AddLink(item);
    } else {
      destination->AddNew<CWatermarkItem>()->Assign(*item);
    }
  }
}

void CWatermarkList::ExpandTexts(const CItemArray& watermarks) {
  for (CWatermarkItem* item : watermarks.All<CWatermarkItem>()) item->ExpandText();
}
