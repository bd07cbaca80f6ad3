#pragma once

#include <functional>

#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/cipher.h"

// Appends the text of PDF values to a string.
class CPdfValueWriter {
 public:
  // Gives the number under which an object is saved.
  using Numberer = std::function<uint32_t(CPdfIndirectObject*)>;

  CPdfValueWriter(std::string* text, const Numberer& numberer, const PdfObjectCipher& string_cipher)
      : text_(*text), numberer_(numberer), string_cipher_(string_cipher) {}

  // A compact dictionary has blanks between its entries, any other has line ends. Dictionaries
  // inside a dictionary are compact.
  void WriteValue(const CPdfObject& value, bool compact = false);
  // Without the brackets.
  void WriteEntries(const CPdfDictionary& dictionary, bool compact);

 private:
  void WriteInteger(int64_t value);
  void WriteName(std::string_view name);
  void WriteString(const CPdfString& string);
  void WriteLiteralString(std::string_view bytes);

  std::string& text_;
  const Numberer& numberer_;
  const PdfObjectCipher& string_cipher_;
};

// Fixed notation without trailing zeros.
std::string Fmt_RealTrimmed(double value, int decimals = 6);
