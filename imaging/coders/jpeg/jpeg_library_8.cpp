// The library's header needs FILE and size_t.
#include <cstdio>
// clang-format off
#include <jpeg/jpeglib.h>
#include <jpeg/jerror.h>
// clang-format on

#include "imaging/coders/jpeg/jpeg_library_impl.h"

const jpeg::Library jpeg::kLibrary8 = {CreateDecompressor, Encode};
