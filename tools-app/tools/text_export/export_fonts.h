#pragma once

#include "pdf/edit/pdfe_extract.h"

class CFontList;

// What stands for a font of the PDF file in the exported text.
struct ExportFont {
  static constexpr WStringView kDefaultName = W("Arial");
  static constexpr double kDefaultAscent = 0.77;

  WString name{kDefaultName};
  uint32_t style_flags = 0;
  double ascent_ratio = kDefaultAscent;  // the part of the size that lies above the baseline
  double space_ratio = 0;  // the part of the size that the face's space takes; 0 where unknown
};

// Without a list of installed fonts, only the ascent is worked out.
ExportFont Tool_ChooseExportFont(CPdfEditDocument* document, uint32_t index, CFontList* installed);
