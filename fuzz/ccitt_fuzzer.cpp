#include "base/byte_reader.h"
#include "base/filters/ccitt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader reader({data, size});
  const FaxParams params = {
      .k = reader.I8(),
      .columns = reader.U16(),
      .end_of_line = reader.U8() % 2 != 0,
      .row_alignment = 1u << reader.U8() % 6,
      .search_eol = reader.U8() % 2 != 0,
  };
  Bytes output;
  Flt_CcittDecode(reader.Rest(), &output, params, 1 << 22);
  return 0;
}
