#include "imaging/core/codec.h"

#include "base/crypto/md5.h"
#include "base/text/string_util.h"

namespace {

constexpr ErrCode kErrMissingOperation =
    Err_Make(ErrFacilityId::kCodecs, ErrCommon::kUnsupportedOperation);

}  // namespace

WString Codec_DataDigest(ByteSpan data) { return Codec_DigestText(CMd5::Of(data)); }

WString Codec_DigestText(const Md5Digest& digest) {
  const std::string hex = Str_ToHex(digest);
  return WString(hex.begin(), hex.end());
}

void Codec_AddOrientationFixUps(uint32_t orientation, ConvertRequests* fix_ups) {
  using enum SaveConvertRequest::Kind;
  if (orientation == 2) fix_ups->push_back({kMirror});
  if (orientation == 3) fix_ups->push_back({kRotate180});
  if (orientation == 4 || orientation == 5 || orientation == 7) fix_ups->push_back({kFlip});
  if (orientation == 5 || orientation == 6) fix_ups->push_back({kRotateClockwise});
  if (orientation == 7 || orientation == 8) fix_ups->push_back({kRotateCounterClockwise});
}

ErrCode CodecOps::ReadPage(uint32_t, CStream&, CodecPageInfo*, ConvertRequests*, CProgress&) {
  return kErrMissingOperation;
}

ErrCode CodecOps::OpenRows(uint32_t, CStream&, ConvertRequests*, std::unique_ptr<CPageRowSource>*) {
  return kErrMissingOperation;
}

ErrCode CodecOps::ReadFrames(CStream&, std::span<CodecPageInfo* const>, CProgress&) {
  return kErrMissingOperation;
}

ErrCode CodecOps::PrepareWrite(CodecWritePage*) { return kErrMissingOperation; }

ErrCode CodecOps::Write(CStream&, std::span<CodecWritePage>, CProgress&) {
  return kErrMissingOperation;
}

ErrCode CodecOps::WriteEach(CStream&, const CodecNextPage&, uint32_t, CProgress&) {
  return kErrMissingOperation;
}

ErrCode CodecOps::InsertPages(int32_t, CStream&, std::span<CodecWritePage>, CProgress&) {
  return kErrMissingOperation;
}

ErrCode CodecOps::RemovePages(int32_t, int32_t, CStream&, CProgress&) {
  return kErrMissingOperation;
}

ErrCode CodecOps::MovePages(int32_t, int32_t, int32_t, CStream&) { return kErrMissingOperation; }
