#include "pdf/edit/font_merge/font_dictionaries.h"

#include <algorithm>
#include <map>

#include "pdf/edit/text/font_entries.h"
#include "pdf/objects/model/matrix.h"

namespace {

constexpr int64_t kMaxCharCode = 256;
constexpr double kDefaultCidWidth = 1000;

using Widths = std::map<int64_t, double>;

// An entry that both have must be equal.
bool MergeOtherEntries(CPdfDictionary* merged, const CPdfDictionary& second,
                       std::initializer_list<std::string_view> exempt) {
  for (const CPdfDictEntry& entry : second) {
    if (std::ranges::count(exempt, entry.key) != 0) continue;
    if (!merged->Has(entry.key)) {
      merged->Set(entry.key, entry.value);
    } else if (!merged->Get(entry.key).Direct().Equals(entry.value.Direct())) {
      return false;
    }
  }
  return true;
}

bool AddWidth(Widths* widths, int64_t code, double width) {
  return widths->emplace(code, width).first->second == width;
}

// A width of 0 counts as undefined, but its code still widens the range.
bool AddSimpleWidths(const CPdfDictionary& font, Widths* widths) {
  const int64_t first = font.Get("FirstChar").AsInteger().value_or(-1);
  const int64_t last = font.Get("LastChar").AsInteger().value_or(-1);
  const CPdfArray* array = font.Get("Widths").AsArray();
  if (!array || first < 0 || last < first || last > kMaxCharCode) return false;
  for (int64_t code = first; code <= last; ++code) {
    const auto width = array->Get(code - first).AsNumber();
    double& known = (*widths)[code];
    if (!width || (*width != 0 && known != 0 && known != *width)) return false;
    if (known == 0) known = *width;
  }
  return true;
}

bool AddCidWidths(const CPdfDictionary& font, Widths* widths) {
  const CPdfArray* groups = font.Get("W").AsArray();
  if (!groups) return !font.Has("W");
  Widths own;
  const auto store = [&](uint16_t cid, double width) { own[cid] = width; };
  return Err_Succeeded(Edt_ReadCidWidths(*groups, store)) &&
         std::ranges::all_of(
             own, [&](const auto& entry) { return AddWidth(widths, entry.first, entry.second); });
}

CPdfArray FormatCidWidths(const Widths& widths) {
  CPdfArray groups;
  int64_t next = -1;
  for (const auto& [cid, width] : widths) {
    if (cid != next) groups.insert(groups.end(), {CPdfObject::Integer(cid), CPdfArray()});
    groups.back().AsArray()->push_back(CPdfObject::Real(width));
    next = cid + 1;
  }
  return groups;
}

}  // namespace

bool Edt_MergeDescriptors(CPdfDictionary* merged, const CPdfDictionary& second) {
  for (const std::string_view key : {"AvgWidth", "MissingWidth", "MaxWidth", "FontBBox"}) {
    if (!merged->Has(key) && second.Has(key)) merged->Set(key, second.Get(key));
  }
  if (second.Get("MaxWidth").AsNumber() > merged->Get("MaxWidth").AsNumber()) {
    merged->Set("MaxWidth", second.Get("MaxWidth"));
  }
  if (second.Has("FontBBox")) {
    const auto first_box = PdfRect::From(merged->Get("FontBBox"));
    const auto second_box = PdfRect::From(second.Get("FontBBox"));
    if (!first_box || !second_box) return false;
    merged->Set("FontBBox", first_box->Normalised().Union(second_box->Normalised()).ToArray());
  }
  return MergeOtherEntries(merged, second,
                           {"AvgWidth", "MissingWidth", "MaxWidth", "FontBBox", "FontName",
                            "FontFile", "FontFile2", "FontFile3"});
}

bool Edt_MergeSimpleFonts(CPdfDictionary* merged, const CPdfDictionary& second) {
  Widths widths;
  // An encoding that only one of them has would change the other's text.
  if (merged->Has("Encoding") != second.Has("Encoding") || !AddSimpleWidths(*merged, &widths) ||
      !AddSimpleWidths(second, &widths)) {
    return false;
  }
  const int64_t first = widths.begin()->first;
  const int64_t last = widths.rbegin()->first;
  CPdfArray array;
  for (int64_t code = first; code <= last; ++code) array.push_back(CPdfObject::Real(widths[code]));
  merged->Set("FirstChar", CPdfObject::Integer(first));
  merged->Set("LastChar", CPdfObject::Integer(last));
  merged->Set("Widths", std::move(array));
  return MergeOtherEntries(
      merged, second,
      {"BaseFont", "FirstChar", "LastChar", "FontDescriptor", "Name", "ToUnicode", "Widths"});
}

bool Edt_MergeType0Fonts(CPdfDictionary* merged, const CPdfDictionary& second) {
  return !merged->Has("CIDToGIDMap") && !second.Has("CIDToGIDMap") &&
         MergeOtherEntries(merged, second, {"BaseFont", "Name", "ToUnicode", "DescendantFonts"});
}

bool Edt_MergeCidFonts(CPdfDictionary* merged, const CPdfDictionary& second) {
  const auto default_width = [](const CPdfDictionary& font) {
    return font.Get("DW").AsNumber().value_or(kDefaultCidWidth);
  };
  const auto is_vertical = [](const CPdfDictionary& font) {
    return font.Has("DW2") || font.Has("W2");
  };
  Widths widths;
  if (is_vertical(*merged) || is_vertical(second) ||
      default_width(*merged) != default_width(second) ||
      merged->Get("CIDToGIDMap").GetReference() != second.Get("CIDToGIDMap").GetReference() ||
      !AddCidWidths(*merged, &widths) || !AddCidWidths(second, &widths)) {
    return false;
  }
  if (!widths.empty()) merged->Set("W", FormatCidWidths(widths));
  return MergeOtherEntries(merged, second,
                           {"BaseFont", "FontDescriptor", "Name", "ToUnicode", "DW", "W"});
}
