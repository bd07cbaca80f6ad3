#pragma once

#include "pdf/fonts/outline_font.h"
#include "pdf/fonts/postscript/cff_writer.h"

// A Type 1, CFF or OpenType font. Each form is embedded as a CFF program of its own.
class CType1Font final : public COutlineFont {
 public:
  ErrCode WriteProgram(CFontOutput& output, FontForm form, const FontUsage& usage, bool subset,
                       int* object_number) const override;

  const std::string& Family() const { return reader_->Face().family; }

 private:
  ErrCode Parse(const FontLoadOptions& options) override;
  ErrCode ReadFace();
  void ReadCharacters();
  void ApplyMetrics(const PfmMetricsRecord& metrics);
  ErrCode AddGlyph(uint16_t glyph, uint16_t code, std::string name,
                   std::vector<CffGlyph>* glyphs) const;

  std::unique_ptr<CPostScriptReader> reader_;
};
