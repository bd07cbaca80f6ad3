#pragma once

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/types.h"

// Take an ErrCode or a StreamResult, and show codes in hexadecimal.
#define EXPECT_CODE(result, code) EXPECT_EQ(CodeText(Err_CodeOf(result)), CodeText(code))
#define ASSERT_CODE(result, code) ASSERT_EQ(CodeText(Err_CodeOf(result)), CodeText(code))
#define EXPECT_OK(result) EXPECT_CODE(result, kOk)
#define ASSERT_OK(result) ASSERT_CODE(result, kOk)

std::string CodeText(ErrCode code);

// Bytes from hexadecimal digits; blanks are ignored.
Bytes FromHex(std::string_view digits);
// The same pseudo-random bytes for the same seed, each below `modulus`.
Bytes NoiseBytes(size_t size, uint32_t seed = 1, uint32_t modulus = 256);

// A new folder that is removed with its content.
class CTempFolder {
 public:
  CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;
  ~CTempFolder();

  const WString& Path() const { return path_; }
  WString File(std::string_view name) const;
  WString Write(std::string_view name, ByteSpan content) const;
  Bytes Read(std::string_view name) const;
  size_t CountEntries() const;

  // Runs a shell command in the folder and returns its exit code, with what it printed in
  // `output`. Only the native build has it: use it in *_posix_test.cpp.
  int Run(const std::string& command, std::string* output = nullptr) const;

 private:
  WString path_;
};
