#pragma once

#include <algorithm>

#include "base/error.h"
#include "base/text/ini_text.h"
#include "base/types.h"

// An options file, read from the disk.
class CIniReader : public CIniText {
 public:
  // By the rule of Str_DecodeText.
  ErrCode Load(WStringView path);

  // The lines that hold bytes that do not decode in the file's encoding, which EncodingName says.
  const std::vector<size_t>& UndecodableLines() const { return undecodable_lines_; }
  bool IsUndecodable(size_t line) const {
    return std::ranges::binary_search(undecodable_lines_, line);
  }
  const WString& EncodingName() const { return encoding_name_; }
  // The sentence that names the file's reading where its bytes left it a guess, or empty.
  const WString& Guess() const { return guess_; }

 private:
  std::vector<size_t> undecodable_lines_;
  WString encoding_name_;
  WString guess_;
};
