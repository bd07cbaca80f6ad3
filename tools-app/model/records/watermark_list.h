#pragma once

#include "tools-app/model/items/item_array.h"
#include "tools-app/model/records/watermark_item.h"

// Where a list is stored: shared by all tools, with the tool, or as the tool's one set of keys.
enum class WatermarkMode : int32_t { kGlobal, kPrivate, kSingle };

class CWatermarkList final : public CItemArray {
 public:
  // Takes the mode from the settings too. Of a damaged value the sound items at its start count.
  void Load(const CSettingsTree& settings);
  void Save(CSettingsTree& settings) const;

  // `noun` (the translated "Watermark") with the first "#n" that no name holds.
  WString NewName(WStringView noun) const;
  // Replaces the destination's entries by links to these items, or by copies of them.
  void Apply(CItemArray* destination, bool share) const;
  static void ExpandTexts(const CItemArray& watermarks);

  WatermarkMode mode = WatermarkMode::kGlobal;
};
