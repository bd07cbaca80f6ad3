#include "imaging/codecs/gif/gif_file.h"

#include <algorithm>
#include <utility>

#include "base/byte_reader.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/stream_reader.h"

namespace {

constexpr int kEnd = CStreamReader::kEnd;
constexpr size_t kScreenDescriptorSize = 7;
constexpr size_t kImageDescriptorSize = 9;
constexpr uint8_t kPlainText = 0x01;
constexpr uint8_t kDamagedGraphicControl = 0xF1;
constexpr uint8_t kComment = 0xFE;
constexpr uint8_t kInterlaced = 0x40;
constexpr uint8_t kTransparent = 0x01;
constexpr uint8_t kThreeBits = 0x07;
constexpr uint8_t kSpace = 0x20;
constexpr uint16_t kTwoSpaces = 0x2020;

int IndexBits(uint8_t flags) { return (flags & kThreeBits) + 1; }

// Reads bytes and sub-blocks, with spaces as zeros in space mode.
class CBlockReader : public CStreamReader {
 public:
  using CStreamReader::CStreamReader;

  int Byte() {
    const int byte = Get();
    return space_mode && byte == kSpace ? 0 : byte;
  }

  // Appends as many of the bytes as there are.
  bool Append(size_t count, Bytes* out) {
    const size_t start = out->size();
    out->resize(start + count);
    out->resize(start + ReadSome(MutableByteSpan(*out).subspan(start)));
    if (space_mode) std::replace(out->begin() + start, out->end(), kSpace, uint8_t{0});
    return out->size() == start + count;
  }

  void AppendSubBlocks(Bytes* out) {
    for (int size = Byte(); size > 0; size = Byte()) Append(size, out);
  }

  void SkipSubBlocks() {
    for (int size = Byte(); size > 0; size = Byte()) Skip(size);
  }

  bool space_mode = false;
};

class CParser {
 public:
  CParser(CStream& stream, GifFile* file) : reader_(stream, kGif89Signature.size()), file_(*file) {}

  ErrCode Run() {
    if (!ReadScreen()) return reader_.FailureOr(kErrFormatCorrupted);
    ParseBlocks();
    RETURN_IF_FAILED(reader_.FailureOr(kOk));
    // A file cut inside a frame's data tells so as that frame is drawn; one cut elsewhere has lost
    // a frame at least. A whole file without frames shows its screen.
    const uint64_t frames = file_.frames.size();
    if (frames == 0 && reached_trailer_) {
      if (file_.color_table.empty()) return kErrFormatCorrupted;
      file_.frames.push_back({.width = file_.width, .height = file_.height, .bits = screen_bits_});
      return kOk;
    }
    const bool lost = !reached_trailer_ && !frame_cut_;
    return DamageReport{.expected = frames + (lost ? 1 : 0), .got = frames}.Outcome();
  }

 private:
  bool ReadScreen() {
    Bytes descriptor(kScreenDescriptorSize);
    if (!reader_.Read(descriptor)) return false;
    // A background of 32 that lies outside the colour table was once a zero.
    const uint8_t stored_flags = descriptor[4];
    file_.space_mode = reader_.space_mode =
        descriptor[5] == kSpace &&
        (!(stored_flags & kGifHasColorTable) || 1 << IndexBits(stored_flags) <= kSpace);
    if (file_.space_mode) std::replace(descriptor.begin(), descriptor.end(), kSpace, uint8_t{0});
    CByteReader in(descriptor, ByteOrder::kLittle);
    file_.width = in.U16();
    file_.height = in.U16();
    const uint8_t flags = in.U8();
    file_.background_index = in.U8();
    screen_bits_ = IndexBits(flags);
    return ReadColorTable(flags, &file_.color_table);
  }

  bool ReadColorTable(uint8_t flags, Bytes* table) {
    return !(flags & kGifHasColorTable) || reader_.Append(size_t{3} << IndexBits(flags), table);
  }

  void ParseBlocks() {
    for (int introducer = reader_.Byte(); introducer != kEnd; introducer = reader_.Byte()) {
      reached_trailer_ = introducer == kGifTrailer;
      if (reached_trailer_) return;
      if (introducer == kGifExtension) {
        ReadExtension();
      } else if (introducer == kGifImage) {
        if (!ReadImage()) return;
      } else if (introducer != 0) {
        // A stray byte is most likely the size of a further sub-block.
        reader_.Skip(introducer);
        reader_.SkipSubBlocks();
      }
    }
  }

  void ReadExtension() {
    const int label = reader_.Byte();
    Bytes data;
    if (label == kGifGraphicControl) {
      // Its size is fixed; the terminator, where there is one, passes as padding.
      reader_.Skip(1);
      reader_.Append(kGifGraphicControlSize, &data);
      CByteReader in(data, ByteOrder::kLittle);
      const uint8_t flags = in.U8();
      next_.disposal = static_cast<GifDisposal>(flags >> kGifDisposalShift & kThreeBits);
      next_.delay = in.U16();
      next_.transparent_index = flags & kTransparent ? std::optional(in.U8()) : std::nullopt;
    } else if (label == kComment) {
      reader_.AppendSubBlocks(&data);
      file_.comment += AsText(data);
    } else {
      reader_.SkipSubBlocks();
    }
  }

  bool ReadImage() {
    Bytes descriptor;
    if (!reader_.Append(kImageDescriptorSize, &descriptor)) return false;
    GifFrame frame = std::exchange(next_, {});
    CByteReader in(descriptor, ByteOrder::kLittle);
    frame.left = in.U16();
    frame.top = in.U16();
    frame.width = in.U16();
    frame.height = in.U16();
    const uint8_t flags = in.U8();
    if (frame.left == kTwoSpaces && frame.top == kTwoSpaces &&
        (frame.left > file_.width || frame.top > file_.height)) {
      frame.left = frame.top = 0;
    }
    frame.interlaced = flags & kInterlaced;
    frame.bits = flags & kGifHasColorTable ? IndexBits(flags) : screen_bits_;
    if (!ReadColorTable(flags, &frame.color_table)) return false;
    frame.data_start = reader_.Position();
    if (!reader_.Skip(1)) return false;
    frame_cut_ = !SkipImageData();
    frame.data_end = reader_.Position();
    file_.frames.push_back(std::move(frame));
    return true;
  }

  // Some writers leave out the terminator, so that the next extension looks like a sub-block of
  // 33 bytes. That reading is taken only once the chain has led nowhere. False where the data ends
  // first.
  bool SkipImageData() {
    std::optional<uint64_t> extension;
    int size = reader_.Byte();
    for (; size > 0; size = reader_.Byte()) {
      const int label = reader_.Peek();
      if (!extension && size == kGifExtension &&
          (label == kGifGraphicControl || label == kDamagedGraphicControl || label == kPlainText)) {
        extension = reader_.Position() - 1;
        if (lacks_terminators_) break;
      }
      reader_.Skip(size);
    }
    if (extension && (size != 0 || !IsAtBlock())) {
      lacks_terminators_ = true;
      reader_.Seek(*extension);
      return true;
    }
    return size == 0;
  }

  bool IsAtBlock() {
    const uint64_t start = reader_.Position();
    int byte = reader_.Byte();
    while (byte == 0) byte = reader_.Byte();
    reader_.Seek(start);
    return byte == kGifExtension || byte == kGifImage || byte == kGifTrailer || byte == kEnd;
  }

  CBlockReader reader_;
  GifFile& file_;
  GifFrame next_;  // holds a graphic control extension until its image comes
  int screen_bits_ = 1;
  bool reached_trailer_ = false;
  bool lacks_terminators_ = false;
  bool frame_cut_ = false;  // the last frame's data ends with the file
};

}  // namespace

bool Gif_HasSignature(CStream& stream) {
  return Codec_StartsWith(stream, kGif89Signature) || Codec_StartsWith(stream, kGif87Signature);
}

ErrCode Gif_Parse(CStream& stream, GifFile* file) {
  if (!Gif_HasSignature(stream)) return Codec_Unsupported("no GIF signature");
  *file = {};
  return CParser(stream, file).Run();
}

ErrCode Gif_ReadImageData(CStream& stream, const GifFile& file, const GifFrame& frame,
                          Bytes* data) {
  CBlockReader reader(stream, frame.data_start, frame.data_end);
  reader.space_mode = file.space_mode;
  data->clear();
  if (!reader.Append(1, data)) return reader.FailureOr(kErrFormatCorrupted);
  reader.AppendSubBlocks(data);
  return reader.FailureOr(kOk);
}
