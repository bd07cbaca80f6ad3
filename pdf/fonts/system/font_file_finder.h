#pragma once

#include "pdf/fonts/system/system_font.h"

struct FontFiles {
  WString program;  // Type 1 or OpenType
  WString metrics;  // a PFM file, or empty
};

// The Type 1 fonts that are installed; none in the native build.
std::vector<FontFiles> Font_ListType1Files();

// Finds the files of a Type 1 face, whose data the system does not hand out.
class CFontFileFinder {
 public:
  explicit CFontFileFinder(const std::vector<FontFiles>& files = Font_ListType1Files());

  bool FindFace(WStringView face) const { return GetFontFiles(face, 0, false) != nullptr; }
  // Those of the face's closest style, or null.
  const FontFiles* GetFontFiles(WStringView face, int weight, bool italic) const;
  ErrCode Load(const SystemFont& font, std::unique_ptr<CFontProgram>* program) const;

 private:
  struct Entry {
    SystemFont font;
    FontFiles files;
  };

  std::vector<Entry> entries_;
};
