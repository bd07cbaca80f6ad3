#include <cstdlib>

#include "imaging/codecs/metafile/metafile_check.h"

// What the check passes on to the system's player must pass the check again unchanged: a
// record that it kept but would refuse on a second look is one the player was trusted with.
namespace {

void CheckTwice(ErrCode (*check)(ByteSpan, Bytes*, Bytes*), ByteSpan file) {
  Bytes playable;
  Bytes embedded;
  if (Err_Failed(check(file, &playable, &embedded))) return;
  const Bytes& given = embedded.empty() ? playable : embedded;
  Bytes again;
  Bytes again_embedded;
  const ErrCode code =
      embedded.empty() ? check(given, &again, &again_embedded) : Metafile_CheckEmf(given, &again);
  if (code != kOk || again != given) std::abort();
}

ErrCode CheckEmf(ByteSpan file, Bytes* playable, Bytes*) {
  return Metafile_CheckEmf(file, playable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan file(data, size);
  CheckTwice(CheckEmf, file);
  CheckTwice(Metafile_CheckWmf, file);
  return 0;
}
