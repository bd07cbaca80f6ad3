#pragma once

#include "pdf/fonts/system_fonts.h"

struct FontFiles {
  WString program;  // Type 1 or OpenType
  WString metrics;  // a PFM file, or empty
};

// Finds the files of a Type 1 face, whose data the system does not hand out.
class CFontFileFinder {
 public:
  // Files that cannot be read are passed over.
  explicit CFontFileFinder(const std::vector<FontFiles>& installed);

  // Those of the face's closest style, or null.
  const FontFiles* GetFontFiles(const FontRequest& request) const;
  ErrCode Load(const FontRequest& request, std::shared_ptr<const CFontProgram>* program) const;

 private:
  struct Entry {
    FontRequest font;
    FontFiles files;
  };

  std::vector<Entry> entries_;
};
