#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pdf/writer/pdfw_types.h"
#include "tools-app/model/records/graphics_settings.h"
#include "tools-app/model/records/security_settings.h"

struct GeneralOptions {
  int32_t version = 0;  // 0x14 is 1.4
  bool earlier_compatible = false;
  uint32_t viewer_flags = 0;  // PdfwViewerFlags
  PdfwPageLayout page_layout = PdfwPageLayout::kSinglePage;
  PdfwPageMode page_mode = PdfwPageMode::kUseNone;

  bool operator==(const GeneralOptions&) const = default;
};

struct CompressionOptions {
  bool graphics = false;
  bool text = false;
  bool ascii = false;
  // The three methods are sets of PdfwImageMethod.
  uint32_t color_method = 0;
  int32_t jpeg_quality = 0;
  uint32_t indexed_method = 0;
  uint32_t monochrome_method = 0;
  int32_t jbig2_method = 0;

  bool operator==(const CompressionOptions&) const = default;
};

struct OptimizationOptions {
  bool fonts = false;
  bool streams = false;
  bool named_destinations = false;
  bool full = false;  // all three

  bool operator==(const OptimizationOptions&) const = default;
};

struct DocumentInfo {
  bool present = false;
  WString title;
  WString subject;
  WString author;
  WString keywords;
  WString creator;
  WString producer;
  // A source's entries under keys of its own, which no setting names, as a file of its pages keeps
  // them.
  std::vector<std::pair<std::string, WString>> others;
  // The source's own dates, as written in it; a file made of its pages keeps them, as it keeps
  // the entries above. Empty for none.
  WString creation_date;
  WString mod_date;

  bool operator==(const DocumentInfo&) const = default;
};

// The options that travel with one document: a working copy of a tool's "Document" settings.
struct CDocumentOptions {
  void ReadGeneral(const CSettingsTree& settings);
  void ReadCompression(const CSettingsTree& settings);
  void ReadOptimization(const CSettingsTree& settings);
  void ReadSecurity(const CSettingsTree& settings);
  void ReadInfo(const CSettingsTree& settings);
  void ReadGraphics(const CSettingsTree& settings) { Set_LoadGraphics(&graphics, settings); }
  void ReadAll(const CSettingsTree& settings);

  void WriteGeneral(CSettingsTree& settings) const;
  void WriteCompression(CSettingsTree& settings) const;
  void WriteOptimization(CSettingsTree& settings) const;
  void WriteSecurity(CSettingsTree& settings) const;
  void WriteInfo(CSettingsTree& settings) const;
  void WriteGraphics(CSettingsTree& settings) const { Set_SaveGraphics(graphics, settings); }
  // First takes the optimisation and the creator over from the settings, which keep theirs.
  void WriteAll(CSettingsTree& settings);

  bool operator==(const CDocumentOptions&) const = default;

  GeneralOptions general;
  CompressionOptions compression;
  OptimizationOptions optimization;
  CSecuritySettings security;
  DocumentInfo info;
  GraphicsSettings graphics;
};

// Each key of a right grants its own rights, and the file gets their union: the keys written out
// as No whose rights a key set to Yes grants all the same, each with the first such key.
std::vector<std::pair<WStringView, WStringView>> Tool_OverriddenRights(
    const CSettingsTree& settings, const CSecuritySettings& security);
