// Runs a fuzz target over the files named on the command line.

#include <cstdio>

#include "base/io/file_system.h"
#include "base/text/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  for (const char* name : std::span(argv + 1, argc - 1)) {
    std::puts(name);
    Bytes input;
    if (Err_Failed(File_ReadAll(Str_Utf8ToUtf16(name), &input))) return 1;
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  return 0;
}
