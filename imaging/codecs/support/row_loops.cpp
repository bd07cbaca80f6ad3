#include "imaging/codecs/support/row_loops.h"

#include "base/checked_math.h"
#include "base/scope_exit.h"
#include "imaging/codecs/support/format_errors.h"

namespace {

constexpr size_t kWritePieceSize = 65536;

}  // namespace

ErrCode Codec_ForEachRow(uint32_t height, CProgress& progress,
                         const std::function<ErrCode(uint32_t y)>& work) {
  progress.Begin(height);
  const CScopeExit end([&] { progress.End(); });
  for (uint32_t y = 0; y < height; ++y) {
    if (const ErrCode result = work(y); result != kOk) return result;
    if (!progress.Step()) return kErrFormatCancelled;
  }
  return kOk;
}

ErrCode Codec_ReadEachRow(CodecPageInfo* page, bool bottom_up, CProgress& progress,
                          const std::function<ErrCode(uint32_t y)>& work) {
  return Codec_ForEachRow(page->height, progress, [&](uint32_t y) {
    const ErrCode result = work(y);
    if (!Err_IsWarning(result)) return result;
    page->missing_rows = RowSpan::Beyond(y + 1, page->height, bottom_up);
    return DamageReport{.expected = page->height, .got = y}.Outcome();
  });
}

ErrCode Codec_WriteRows(CStream& stream, CodecWritePage& page, CProgress& progress,
                        const RowEncoder& encode) {
  Bytes row(page.RowBytes());
  Bytes pending;
  for (uint32_t y = 0; y < page.info.height; ++y) {
    RETURN_IF_FAILED(page.next_row(row));
    encode(y, row, &pending);
    if (pending.size() >= kWritePieceSize) {
      RETURN_IF_FAILED(stream.Write(pending));
      pending.clear();
    }
    if (!progress.Step()) return kErrFormatCancelled;
  }
  return stream.Write(pending).Code();
}

ErrCode Codec_WithRowProgress(std::span<const CodecWritePage> pages, CProgress& progress,
                              const std::function<ErrCode()>& work) {
  uint64_t rows = 0;
  for (const CodecWritePage& page : pages) rows += page.info.height;
  progress.Begin(ClampCast<uint32_t>(rows));
  const CScopeExit end([&] { progress.End(); });
  return work();
}

ErrCode Codec_WritePage(CStream& stream, CodecWritePage& page, CProgress& progress,
                        const RowEncoder& encode) {
  return Codec_WithRowProgress({&page, 1}, progress,
                               [&] { return Codec_WriteRows(stream, page, progress, encode); });
}

ErrCode Codec_PrepareBlackWhite(CodecWritePage* page, PaletteEntry zero, PaletteEntry one) {
  const CPropSet& options = page->info.properties;
  if (options.GetInt<CodecImageType>(kPropImageType) != CodecImageType::kBlackWhite) {
    return kErrFormatImageType;
  }
  page->info.SetTwoColors(zero, one);
  page->requests.push_back(SaveConvertRequest::UseGivenPalette());
  page->requests.push_back(SaveConvertRequest::Dither(options.IsOn(kPropDither)));
  return kOk;
}
