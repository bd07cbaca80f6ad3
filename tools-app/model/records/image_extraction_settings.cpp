#include "tools-app/model/records/image_extraction_settings.h"

#include <algorithm>

#include "imaging/codecs/iqv_image.h"
#include "tools-app/model/records/stored_list.h"
#include "tools-app/settings/settings_tree.h"

namespace {

constexpr uint32_t kEntrySize = 20;
// The entry size counts four bytes for the value, and the value's own size is added to that.
constexpr size_t kSpareBytes = 4;
constexpr int32_t kAutomatic = static_cast<int32_t>(CodecImageType::kAutomatic);

enum class StoredType : uint32_t { kByte = 1, kText = 2, kWord = 3, kInteger = 4, kDouble = 5 };

WStringView KeyFor(bool multi_page) {
  return multi_page ? kKeyExtractionImagesMultiPagedFormat : kKeyExtractionImagesFormat;
}

CPropSet GetProperties(const CImagePage* page) {
  CPropSet properties;
  uint32_t key;
  ImgPropertyType type;
  for (uint32_t i = 0; Err_Succeeded(IQV_GetPagePropertyAt(page, i, &key, &type)); ++i) {
    int32_t integer;
    double real;
    WString text;
    if (IQV_GetPageInt(page, key, &integer) == kOk) properties.SetInt(key, integer);
    if (IQV_GetPageDouble(page, key, &real) == kOk) properties.SetDouble(key, real);
    if (IQV_GetPageString(page, key, &text) == kOk) properties.SetString(key, text);
  }
  return properties;
}

void SetProperties(ImagePagePtr& page, const CPropSet& properties) {
  if (!page) IQV_CreatePage(1, 1, PagePixelType::kRgba32, 0, &page);
  IQV_ClearPageProperties(page.get());
  for (const auto& [key, value] : properties.Values()) {
    if (const auto* integer = std::get_if<int32_t>(&value))
      IQV_SetPageInt(page.get(), key, *integer);
    if (const auto* real = std::get_if<double>(&value)) IQV_SetPageDouble(page.get(), key, *real);
    if (const auto* text = std::get_if<WString>(&value)) IQV_SetPageString(page.get(), key, *text);
  }
}

CPropSet KeepOnlyFormat(const CPropSet& properties, bool multi_page) {
  CPropSet format;
  format.SetInt(
      kPropFormat,
      properties.GetInt<uint32_t>(kPropFormat).value_or(multi_page ? kFormatTiff : kFormatBmp));
  format.SetInt(kPropImageType, kAutomatic);
  return format;
}

CPropSet Deserialize(ByteSpan stored) {
  CPropSet properties;
  Set_ReadStoredList(stored, kEntrySize, [&](CByteReader& entry) {
    const uint32_t key = entry.U32();
    const auto type = static_cast<StoredType>(entry.U32());
    if (type < StoredType::kByte || type > StoredType::kDouble) return true;
    using Value = CPropSet::Value;
    Value value = type == StoredType::kText     ? Value(Set_ReadStoredText(entry))
                  : type == StoredType::kDouble ? Value(entry.F64())
                                                : Value(entry.I32());
    if (entry.Ok()) properties.Set(key, std::move(value));
    return entry.Ok();
  });
  return properties;
}

Bytes Serialize(const CPropSet& properties) {
  Bytes stored;
  CStoredListWriter entry(&stored, kEntrySize);
  for (const auto& [key, value] : properties.Values()) {
    entry.BeginBlock();
    entry.U32(key);
    if (const auto* text = std::get_if<WString>(&value)) {
      entry.U32(static_cast<uint32_t>(StoredType::kText));
      entry.WideText(*text);
    } else if (const auto* real = std::get_if<double>(&value)) {
      entry.U32(static_cast<uint32_t>(StoredType::kDouble));
      entry.F64(*real);
    } else {
      entry.U32(static_cast<uint32_t>(StoredType::kInteger));
      entry.U32(std::get<int32_t>(value));
    }
    entry.Zeros(kSpareBytes);
  }
  return stored;
}

}  // namespace

void Ui_LoadImageGrouping(ImageExtractionSettings* record, const CSettingsTree& settings) {
  record->mode = settings.GetInt(kKeyExtractionImagesMode);
  record->reverse = settings.GetBool(kKeyExtractionImagesReverse);
  record->as_on_pages = settings.GetBool(kKeyExtractionImagesAsOnPages);
  for (const bool multi_page : {false, true}) Set_LoadImageFormats(record, settings, multi_page);
}

bool Ui_ImageFormatsEqual(const ImageExtractionSettings& record, const CSettingsTree& settings,
                          bool formats_only) {
  ImageExtractionSettings stored;
  Ui_LoadImageGrouping(&stored, settings);
  return (formats_only || (record.mode == stored.mode && record.reverse == stored.reverse &&
                           record.as_on_pages == stored.as_on_pages)) &&
         Set_SamePageProperties(record.Format(false), stored.Format(false).get()) &&
         Set_SamePageProperties(record.Format(true), stored.Format(true).get());
}

void Set_LoadImageFormats(ImageExtractionSettings* record, const CSettingsTree& settings,
                          bool multi_page) {
  const CPropSet stored = Deserialize(settings.GetBinary(KeyFor(multi_page)));
  const bool has_options = stored.IsOn(kPropImageType) && stored.GetInt(kPropFormat);
  SetProperties(record->Format(multi_page),
                has_options ? stored : KeepOnlyFormat(stored, multi_page));
}

void Set_SaveImageFormats(ImageExtractionSettings* record, CSettingsTree& settings,
                          bool multi_page) {
  ImagePagePtr& page = record->Format(multi_page);
  CPropSet properties = GetProperties(page.get());
  if (!page || properties.GetInt(kPropImageType) == kAutomatic) {
    properties = KeepOnlyFormat(properties, multi_page);
    SetProperties(page, properties);
  }
  settings.SetBinary(KeyFor(multi_page), Serialize(properties));
}

bool Set_SamePageProperties(const CImagePage* first, const CImagePage* second) {
  return GetProperties(first).Values() == GetProperties(second).Values();
}

int32_t App_FindCodecIndex(uint32_t format) {
  for (int32_t index = 0; index < IQV_GetCodecCount(); ++index) {
    uint32_t id = 0;
    if (IQV_GetCodecFormatId(index, &id) == kOk && id == format) return index;
  }
  return -1;
}

WString Ui_GetCodecFilterText(int32_t index, bool first_only, bool strip) {
  WStringView text = IQV_GetCodecFilter(index);
  if (first_only) text = text.substr(0, text.find(';'));
  if (first_only && strip)
    text.remove_prefix(std::min(text.find_first_not_of(W("*.")), text.size()));
  return WString(text);
}
