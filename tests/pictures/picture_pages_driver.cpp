// Writes pictures of one colour each into one file of many pages, and prints the result code:
//   picture_pages_driver gif|dcx|tif COUNT SIDE held|each OUTPUT
// "held" makes every picture first and saves them together; "each" makes each as the save asks
// for it, as picture extraction does.
#include <cstdio>

#include "base/io/file_stream.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "imaging/codecs/iqv_image.h"

namespace {

uint32_t FormatNamed(WStringView name) {
  if (name == W("gif")) return kFormatGif;
  if (name == W("dcx")) return kFormatDcx;
  return name == W("tif") ? kFormatTiff : 0;
}

// Each picture has a colour of its own, as the pictures of a real document do.
ErrCode MakePicture(uint32_t format, int32_t side, int n, ImagePagePtr* picture) {
  const uint32_t color = 0x804000u + static_cast<uint32_t>(n) * 0x002820u;
  RETURN_IF_FAILED(IQV_CreatePage(side, side, PagePixelType::kRgb24, color, picture));
  return IQV_SetPageInt(picture->get(), kPropFormat, static_cast<int32_t>(format));
}

ErrCode SaveHeld(uint32_t format, int count, int32_t side, CStream& file) {
  ImagePtr image;
  RETURN_IF_FAILED(IQV_CreateImage(&image));
  for (int n = 0; n < count; ++n) {
    ImagePagePtr picture;
    RETURN_IF_FAILED(MakePicture(format, side, n, &picture));
    RETURN_IF_FAILED(IQV_InsertPage(image.get(), kImgAppend, std::move(picture)));
  }
  return IQV_SaveImageToStream(image.get(), file);
}

ErrCode SaveEach(uint32_t format, int count, int32_t side, CStream& file) {
  ImagePagePtr first;
  RETURN_IF_FAILED(MakePicture(format, side, 0, &first));
  int made = 1;
  const ImagePageSource next = [&](ImagePagePtr* picture) {
    picture->reset();
    return made < count ? MakePicture(format, side, made++, picture) : kOk;
  };
  return IQV_SavePagesToStream(std::move(first), next, static_cast<uint32_t>(count), file);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) return 2;
  const uint32_t format = FormatNamed(argv[1]);
  const int count = Str_ToInt(Str_WideToAnsi(argv[2]));
  const int32_t side = Str_ToInt(Str_WideToAnsi(argv[3]));
  const WStringView mode = argv[4];
  CFileStream file;
  ErrCode result = format == 0 || count < 1 || side < 1 ? kErrImgArgument : kOk;
  if (result == kOk) {
    result =
        Err_CodeOf(file.Open(argv[5], FileDisposition::kCreateAlways, StreamAccess::kReadWrite));
  }
  if (result == kOk) {
    result = mode == W("held") ? SaveHeld(format, count, side, file)
                               : SaveEach(format, count, side, file);
  }
  if (result == kOk) result = Err_CodeOf(file.Close());
  std::printf("%08x\n", static_cast<unsigned>(result));
  return Err_Failed(result) ? 1 : 0;
}
