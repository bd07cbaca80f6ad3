#pragma once

#include "pdf/fonts/postscript/postscript_reader.h"
#include "pdf/fonts/postscript/type2_interpreter.h"

// The first font of a file in the Compact Font Format, keyed by names or by CIDs.
class CCffReader final : public CPostScriptReader {
 public:
  static constexpr uint8_t kMajorVersion = 1;

  bool Open(ByteSpan file) override;

 private:
  bool Interpret(uint16_t glyph, GlyphOutline* outline) const override;

  std::vector<ByteSpan> ReadIndexAt(uint64_t offset) const;
  std::string GetString(uint32_t id) const;
  void ReadFace(const CffDictionary& top);
  void ReadPrivate(const CffDictionary& font);
  void ReadFontDictionaries(const CffDictionary& top);
  void ReadFdSelect(uint32_t offset);
  void ReadCharset(uint32_t offset);
  void ReadEncoding(uint32_t offset);

  ByteSpan file_;
  std::vector<ByteSpan> strings_;
  std::vector<ByteSpan> global_subroutines_;
  std::vector<ByteSpan> charstrings_;
  std::vector<Type2Context> contexts_;
  Bytes context_of_glyph_;
};
