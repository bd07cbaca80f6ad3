#include "imaging/codecs/metafile/metafile_codec.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "imaging/codecs/metafile/metafile_check.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/support/stream_reader.h"
#include "imaging/core/gdi/dib_section.h"
#include "imaging/core/gdi/metafile_picture.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr uint16_t kWmfHeaderWords = 9;
constexpr size_t kEmfSignatureOffset = 40;
// Metafile frames are in hundredths of a millimetre.
constexpr double kFrameUnitsPerInch = 2540;
constexpr int32_t kVectorDpi = 96;

constexpr ErrCode MetafileError(ErrCommon code) {
  return Err_Make(ErrFacilityId::kFormatMetafile, code);
}

CodecMatch ProbeEmf(CStream& stream) {
  uint8_t start[kEmfSignatureOffset + 4];
  if (!CStreamReader(stream).Read(start)) return CodecMatch::kNone;
  CByteReader header(start, ByteOrder::kLittle);
  const bool matches = header.U32() == EMR_HEADER && header.Seek(kEmfSignatureOffset) &&
                       header.U32() == ENHMETA_SIGNATURE;
  return matches ? CodecMatch::kCertain : CodecMatch::kNone;
}

CodecMatch ProbeWmf(CStream& stream) {
  uint8_t start[kPlaceableSize];
  if (!CStreamReader(stream).Read(start)) return CodecMatch::kNone;
  if (CByteReader(start, ByteOrder::kLittle).U32() == kPlaceableKey) return CodecMatch::kCertain;
  CByteReader header(start, ByteOrder::kLittle);
  const uint16_t storage = header.U16();  // memory or disk
  const uint16_t words = header.U16();
  const uint16_t version = header.U16();
  const bool matches = (storage == 1 || storage == 2) && words == kWmfHeaderWords &&
                       (version == 0x100 || version == 0x300);
  return matches ? CodecMatch::kCertain : CodecMatch::kNone;
}

// The extent that the records of a metafile set for their window; 0 x 0 when they set none.
SIZE FindWindowExtent(ByteSpan records) {
  CByteReader reader(records, ByteOrder::kLittle);
  for (uint64_t next = kWmfHeaderWords * 2; reader.Seek(next);) {
    const uint32_t words = reader.U32();
    if (words < 3) break;
    if (reader.U16() == META_SETWINDOWEXT) {
      const LONG height = reader.I16();
      return {reader.I16(), height};
    }
    next += uint64_t{words} * 2;
  }
  return {};
}

// Records that set no window of their own count on the player to take it from the bounding box.
Bytes WithWindow(ByteSpan records, const RECT& box) {
  constexpr uint32_t kRecordWords = 5;
  constexpr size_t kSizeField = 6;
  if (FindWindowExtent(records).cx != 0) return ToBytes(records);
  Bytes result = ToBytes(records.first(kWmfHeaderWords * 2));
  CByteWriter out(&result, ByteOrder::kLittle);
  const auto add = [&](uint16_t function, LONG x, LONG y) {
    out.U32(kRecordWords);
    out.U16(function);
    out.U16(static_cast<uint16_t>(y));
    out.U16(static_cast<uint16_t>(x));
  };
  add(META_SETWINDOWORG, box.left, box.top);
  add(META_SETWINDOWEXT, box.right - box.left, box.bottom - box.top);
  out.Append(records.subspan(kWmfHeaderWords * 2));
  out.Patch(kSizeField, out.Size() / 2, 4);
  return result;
}

// Hands the system only records that were checked; `*metafile` stays empty when they were refused.
ErrCode ImportWmf(ByteSpan file, CScopedMetafile* metafile) {
  if (file.size() < kPlaceableSize + kWmfHeaderWords * 2) return kErrFormatCorrupted;
  CByteReader header(file, ByteOrder::kLittle);
  SIZE extent = {};
  double units_per_inch = kVectorDpi;
  Bytes records;
  const bool placeable = header.U32() == kPlaceableKey;
  Bytes embedded;
  const ErrCode checked =
      Metafile_CheckWmf(file.subspan(placeable ? kPlaceableSize : 0), &records, &embedded);
  RETURN_IF_FAILED(checked);
  if (!embedded.empty()) {
    metafile->Reset(SetEnhMetaFileBits(ClampCast<UINT>(embedded.size()), embedded.data()));
    return checked;
  }
  if (placeable) {
    header.U16();  // a handle
    const RECT box = {header.I16(), header.I16(), header.I16(), header.I16()};
    if (const uint16_t units = header.U16()) units_per_inch = units;
    extent = {box.right - box.left, box.bottom - box.top};
    records = WithWindow(records, box);
  } else {
    extent = FindWindowExtent(records);
  }
  const auto frame = [&](LONG units) {
    return RoundCast<LONG>(std::abs(units) * kFrameUnitsPerInch / units_per_inch);
  };
  const METAFILEPICT picture = {MM_ANISOTROPIC, frame(extent.cx), frame(extent.cy), nullptr};
  metafile->Reset(SetWinMetaFileBits(ClampCast<UINT>(records.size()), records.data(), nullptr,
                                     extent.cx && extent.cy ? &picture : nullptr));
  return checked;
}

ErrCode ImportEmf(ByteSpan file, CScopedMetafile* metafile) {
  Bytes records;
  const ErrCode checked = Metafile_CheckEmf(file, &records);
  RETURN_IF_FAILED(checked);
  metafile->Reset(SetEnhMetaFileBits(ClampCast<UINT>(records.size()), records.data()));
  return checked;
}

// In inches.
std::pair<double, double> FrameSize(HENHMETAFILE metafile) {
  ENHMETAHEADER header = {};
  GetEnhMetaFileHeader(metafile, sizeof(header), &header);
  const RECTL& frame = header.rclFrame;
  return {std::abs(1.0 * frame.right - frame.left) / kFrameUnitsPerInch,
          std::abs(1.0 * frame.bottom - frame.top) / kFrameUnitsPerInch};
}

Bytes ExportEmf(HENHMETAFILE metafile) {
  Bytes file(GetEnhMetaFileBits(metafile, 0, nullptr));
  file.resize(GetEnhMetaFileBits(metafile, static_cast<UINT>(file.size()), file.data()));
  return file;
}

Bytes ExportWmf(HENHMETAFILE metafile) {
  const CScopedDc reference(CreateCompatibleDC(nullptr));
  Bytes records(GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, reference.Get()));
  if (records.empty() || !GetWinMetaFileBits(metafile, static_cast<UINT>(records.size()),
                                             records.data(), MM_ANISOTROPIC, reference.Get())) {
    return {};
  }
  const auto [width, height] = FrameSize(metafile);
  const int units_per_inch =
      std::clamp(ClampCast<int>(INT16_MAX / std::max(width, height)), 1, 1440);
  const uint16_t fields[] = {kPlaceableKey & 0xFFFF,
                             kPlaceableKey >> 16,
                             0,
                             0,
                             0,
                             RoundCast<uint16_t>(width * units_per_inch),
                             RoundCast<uint16_t>(height * units_per_inch),
                             static_cast<uint16_t>(units_per_inch),
                             0,
                             0};
  Bytes file;
  CByteWriter out(&file, ByteOrder::kLittle);
  uint16_t checksum = 0;
  for (const uint16_t field : fields) {
    out.U16(field);
    checksum ^= field;
  }
  out.U16(checksum);
  out.Append(records);
  return file;
}

// Records a page of pixels as one bitmap that fills the frame.
ErrCode RecordPixels(CodecWritePage& page, CProgress& progress, CScopedMetafile* metafile) {
  const CodecPageInfo& info = page.info;
  CFrameBuffer rows;
  RETURN_IF_FAILED(rows.Create(info.width, info.height, Img_BitsPerPixel(info.pixel_type)));
  RETURN_IF_FAILED(Codec_ForEachRow(info.height, progress, [&](uint32_t y) {
    return page.next_row(rows.Row(info.height - 1 - y));
  }));
  const auto extent = [&](uint32_t pixels, uint32_t key) {
    return RoundCast<LONG>(pixels * kFrameUnitsPerInch /
                           info.properties.GetInt(key).value_or(kVectorDpi));
  };
  const RECT frame = {0, 0, extent(info.width, kPropDpiX), extent(info.height, kPropDpiY)};
  const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  if (!dc) return kErrImgGdi;
  const auto device = [&](LONG length, int pixels, int millimetres) {
    return std::max(MulDiv(length, GetDeviceCaps(dc, pixels), GetDeviceCaps(dc, millimetres) * 100),
                    1);
  };
  BITMAPINFO bitmap = Img_DescribePixels(info.width, info.height);
  BITMAPINFOHEADER& header = bitmap.bmiHeader;
  header.biHeight = -header.biHeight;
  header.biBitCount = static_cast<WORD>(rows.BitsPerPixel());
  const int drawn = StretchDIBits(
      dc, 0, 0, device(frame.right, HORZRES, HORZSIZE), device(frame.bottom, VERTRES, VERTSIZE), 0,
      0, header.biWidth, header.biHeight, rows.Row(0).data(), &bitmap, DIB_RGB_COLORS, SRCCOPY);
  metafile->Reset(CloseEnhMetaFile(dc));
  return drawn > 0 && *metafile ? kOk : kErrImgGdi;
}

template <auto kImport, auto kExport>
class CMetafileCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    Bytes file;
    RETURN_IF_FAILED(Strm_ReadAll(stream, &file));
    CScopedMetafile metafile;
    // A file cut short draws the records that are there.
    const ErrCode checked = kImport(file, &metafile);
    RETURN_IF_FAILED(checked);
    if (!metafile) return MetafileError(ErrCommon::kFileCorrupted);
    picture_ = std::make_shared<CMetafilePicture>(std::move(metafile));
    *page_count = 1;
    return checked;
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return MetafileError(ErrCommon::kInvalidPageNumber);
    const auto [width, height] = FrameSize(CMetafilePicture::HandleOf(picture_.get()));
    page->pixel_type = PagePixelType::kVector;
    page->width = std::max(RoundCast<uint32_t>(width * kVectorDpi), 1u);
    page->height = std::max(RoundCast<uint32_t>(height * kVectorDpi), 1u);
    page->properties.SetInt(kPropImageType, CodecImageType::kVector);
    page->properties.SetInt(kPropDpiX, kVectorDpi);
    page->properties.SetInt(kPropDpiY, kVectorDpi);
    return kOk;
  }

  ErrCode ReadPage(uint32_t, CStream&, CodecPageInfo* page, ConvertRequests*, CProgress&) override {
    page->vector = picture_;
    return kOk;
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    if (!page->info.vector) page->info.pixel_type = PagePixelType::kRgb24;
    return kOk;
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    const HENHMETAFILE own = CMetafilePicture::HandleOf(pages.front().info.vector.get());
    CScopedMetafile recorded;
    if (!own) RETURN_IF_FAILED(RecordPixels(pages.front(), progress, &recorded));
    const Bytes file = kExport(own ? own : recorded.Get());
    return file.empty() ? kErrImgGdi : stream.Write(file).Code();
  }

 private:
  std::shared_ptr<const CVectorPicture> picture_;
};

CodecDescriptor WithSharedFields(CodecDescriptor codec) {
  codec.flags = kCodecReadsPages | kCodecWrites;
  codec.default_type = CodecImageType::kVector;
  codec.page_properties = {CodecOptionDesc::Choice(kPropImageType, W("Image Type"),
                                                   {{CodecImageType::kVector, W("Vector")}}),
                           CodecOptionDesc::Integer(kPropDpiX, W("Horizontal DPI")),
                           CodecOptionDesc::Integer(kPropDpiY, W("Vertical DPI"))};
  return codec;
}

}  // namespace

CodecDescriptor Codec_DescribeWmf() {
  return WithSharedFields({.format = kFormatWmf,
                           .display_name = W("WMF - Windows Metafile"),
                           .filter = W("*.wmf"),
                           .short_name = W("Windows Metafile"),
                           .mime_type = W("image/x-wmf"),
                           .probe = ProbeWmf,
                           .create = Codec_Create<CMetafileCodec<ImportWmf, ExportWmf>>});
}

CodecDescriptor Codec_DescribeEmf() {
  return WithSharedFields({.format = kFormatEmf,
                           .display_name = W("EMF - Enhanced Metafile"),
                           .filter = W("*.emf"),
                           .short_name = W("Enhanced Metafile"),
                           .mime_type = W("image/x-emf"),
                           .probe = ProbeEmf,
                           .create = Codec_Create<CMetafileCodec<ImportEmf, ExportEmf>>});
}
