#include "base/io/mem_buf_stream.h"
#include "imaging/codecs/tiff/tiff_module.h"

// Reads the first pages, then edits the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CodecDescriptor kTiff = Codec_DescribeTiff();
  CMemBufStream file(Bytes(data, data + size));
  const std::unique_ptr<CodecOps> codec = kTiff.create();
  CProgress progress;
  uint32_t count = 0;
  if (kTiff.probe(file) == CodecMatch::kNone || Err_Failed(codec->Open(file, &count))) return 0;
  for (uint32_t index = 0; index < 3; ++index) {
    CFrameBuffer rows;
    CodecPageInfo page = {.rows = &rows};
    ConvertRequests fix_ups;
    if (Err_Succeeded(codec->GetPageInfo(index, file, &page)) &&
        rows.Create(page.width, page.height, Img_BitsPerPixel(page.pixel_type)) == kOk) {
      codec->ReadPage(index, file, &page, &fix_ups, progress);
    }
  }
  codec->MovePages(-1, 1, 0, file);
  codec->RemovePages(1, 2, file, progress);
  return 0;
}
