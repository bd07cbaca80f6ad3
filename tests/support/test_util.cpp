#include "tests/support/test_util.h"

#include <filesystem>
#include <random>

#include "base/filters/ascii.h"
#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/unicode.h"

std::string CodeText(ErrCode code) { return Str_FormatA("0x%08X", code); }

Bytes FromHex(std::string_view digits) {
  Bytes bytes;
  Flt_AsciiHexDecode(AsBytes(digits), &bytes);
  return bytes;
}

Bytes NoiseBytes(size_t size, uint32_t seed, uint32_t modulus) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator() % modulus);
  return bytes;
}

CTempFolder::CTempFolder() {
  EXPECT_OK(File_CreateTemp(W("tst"), {}, &path_));
  EXPECT_OK(File_Delete(path_));
  EXPECT_OK(File_CreateFolders(path_));
}

CTempFolder::~CTempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

WString CTempFolder::File(std::string_view name) const {
  return Path_Join(path_, Str_Utf8ToUtf16(name));
}

WString CTempFolder::Write(std::string_view name, ByteSpan content) const {
  EXPECT_OK(File_WriteAll(File(name), content));
  return File(name);
}

Bytes CTempFolder::Read(std::string_view name) const {
  Bytes content;
  EXPECT_OK(File_ReadAll(File(name), &content)) << name;
  return content;
}

size_t CTempFolder::CountEntries() const {
  return std::distance(std::filesystem::directory_iterator(path_), {});
}
