#pragma once

// Compiled once against each build of the JPEG library, whose headers come first.

#include <algorithm>
#include <array>
#include <csetjmp>
#include <span>
#include <utility>

#include "base/checked_math.h"
#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jpeg/jpeg_library.h"
#include "imaging/coders/picture_limits.h"

namespace jpeg {
namespace {

constexpr int kSampleShift = BITS_IN_JSAMPLE - 8;
// Every scan of a progressive file is a pass over the whole picture. Real files have about ten.
constexpr int kMaxScans = 256;

class CErrorTrap : public jpeg_error_mgr {
 public:
  CErrorTrap() {
    jpeg_std_error(this);
    error_exit = [](j_common_ptr info) { std::longjmp(Of(info).exit_, 1); };
    emit_message = [](j_common_ptr info, int) { Of(info).NoteMessage(); };
  }

  // False when the library gave up. It leaves `calls` by longjmp, so nothing in there may have a
  // destructor.
  template <typename Calls>
  bool Run(const Calls& calls) {
    if (setjmp(exit_) != 0) return false;
    calls();
    return true;
  }

  bool damaged = false;

 private:
  static CErrorTrap& Of(j_common_ptr info) { return *static_cast<CErrorTrap*>(info->err); }

  void NoteMessage() {
    damaged |= msg_code == JWRN_HIT_MARKER || msg_code == JWRN_HUFF_BAD_CODE ||
               msg_code == JWRN_MUST_RESYNC;
  }

  std::jmp_buf exit_;
};

class CSource : public jpeg_source_mgr {
 public:
  CSource() : jpeg_source_mgr() {
    init_source = term_source = [](j_decompress_ptr) {};
    resync_to_restart = jpeg_resync_to_restart;
    // Data that is cut short ends the image instead of failing it.
    fill_input_buffer = [](j_decompress_ptr info) -> boolean {
      static constexpr uint8_t kEndOfImage[] = {0xFF, JPEG_EOI};
      CSource& self = *static_cast<CSource*>(info->src);
      if (self.Pull()) return TRUE;
      self.Attach(kEndOfImage);
      if (!info->progressive_mode && !self.first_lost_row) self.first_lost_row = LostFrom(*info);
      // A sequential scan warns by itself, and only if it misses something.
      static_cast<CErrorTrap*>(info->err)->damaged |= info->progressive_mode || info->arith_code;
      return TRUE;
    };
    // Skipping past the end leaves nothing, so that the next read ends the image.
    skip_input_data = [](j_decompress_ptr info, long count) {
      CSource& self = *static_cast<CSource*>(info->src);
      size_t left = ClampCast<size_t>(count);
      while (left > self.bytes_in_buffer && self.more) {
        left -= self.bytes_in_buffer;
        self.bytes_in_buffer = 0;
        if (!self.Pull()) break;
      }
      const size_t skipped = std::min(left, info->src->bytes_in_buffer);
      info->src->next_input_byte += skipped;
      info->src->bytes_in_buffer -= skipped;
    };
  }

  void Attach(ByteSpan data) {
    next_input_byte = data.data();
    bytes_in_buffer = data.size();
  }

  // Where the data comes in pieces: those after the first. Empty once they have ended.
  MoreInput more;

  // Takes the next piece; false at the end of the data. A piece that cannot be read ends it too,
  // as nothing may leave the library but by its own exit.
  bool Pull() {
    if (!more) return false;
    ByteSpan piece;
    try {
      piece = more();
    } catch (...) {
      piece = {};
    }
    if (piece.empty()) {
      more = nullptr;
      return false;
    }
    Attach(piece);
    return true;
  }

  // Of a sequential picture whose data ended: the first row that none of it reached.
  std::optional<uint32_t> first_lost_row;

 private:
  // The data ends within the band of rows after those given out, or, where upsampling looks at
  // the band below, within the next. Data that ends in the header leaves no row.
  static uint32_t LostFrom(const jpeg_decompress_struct& info) {
    if (info.max_v_samp_factor <= 0) return 0;
    const uint32_t band = static_cast<uint32_t>(info.max_v_samp_factor) * DCTSIZE;
    const uint32_t ahead = info.max_v_samp_factor > 1 ? 2 : 1;
    return (info.output_scanline / band + ahead) * band;
  }
};

class CDestination : public jpeg_destination_mgr {
 public:
  CDestination() : jpeg_destination_mgr() {
    init_destination = [](j_compress_ptr info) { Drain(info, 0); };
    empty_output_buffer = [](j_compress_ptr info) -> boolean {
      Drain(info, kBufferSize);
      return TRUE;
    };
    term_destination = [](j_compress_ptr info) {
      Drain(info, kBufferSize - info->dest->free_in_buffer);
    };
  }

  Bytes* target = nullptr;

 private:
  static constexpr size_t kBufferSize = 16384;

  static void Drain(j_compress_ptr info, size_t count) {
    CDestination& self = *static_cast<CDestination*>(info->dest);
    const ErrCode result = Err_Guard(ErrFacilityId::kCodecs, [&] {
      AppendBytes(self.target, ByteSpan(self.buffer_).first(count));
      return kOk;
    });
    if (Err_Failed(result)) ERREXIT(info, JERR_FILE_WRITE);
    self.next_output_byte = self.buffer_.data();
    self.free_in_buffer = kBufferSize;
  }

  std::array<uint8_t, kBufferSize> buffer_;
};

class CLibraryDecompressor final : public CDecompressor {
 public:
  CLibraryDecompressor() {
    info_.err = &trap_;
    if (!trap_.Run([&] { jpeg_create_decompress(&info_); })) throw std::bad_alloc();
    // Without a backing store, a picture whose coefficients do not fit fails to start.
    info_.mem->max_memory_to_use = static_cast<long>(kImgMaxDecoderBytes);
    monitor_.progress_monitor = [](j_common_ptr info) {
      if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        ERREXIT(info, JERR_BAD_SCAN_SCRIPT);
      }
    };
    info_.src = &source_;
    info_.progress = &monitor_;
  }
  ~CLibraryDecompressor() override { jpeg_destroy_decompress(&info_); }

  uint32_t Precision() const override { return BITS_IN_JSAMPLE; }
  size_t RowBytes() const override { return samples_.size(); }
  bool SawDamage() const override { return trap_.damaged; }
  std::optional<uint32_t> FirstLostRow() const override { return source_.first_lost_row; }
  bool WasTooLarge() const override { return trap_.msg_code == JERR_NO_BACKING_STORE; }

  bool ReadTables(ByteSpan data) override { return Begin(data, nullptr, FALSE); }

  bool ReadHeader(ByteSpan data, MoreInput more, JpegHeader* header) override {
    if (!Begin(data, std::move(more), TRUE)) return false;
    header->width = info_.image_width;
    header->height = info_.image_height;
    header->components = info_.num_components;
    header->color_space = static_cast<JpegColorSpace>(info_.jpeg_color_space);
    header->dpi_x = ToDpi(info_.X_density);
    header->dpi_y = ToDpi(info_.Y_density);
    return true;
  }

  bool Start(JpegColorSpace stored, JpegColorSpace output, bool blue_first) override {
    info_.jpeg_color_space = static_cast<J_COLOR_SPACE>(stored);
    info_.out_color_space = blue_first ? JCS_EXT_BGR : static_cast<J_COLOR_SPACE>(output);
    if (!trap_.Run([&] { jpeg_start_decompress(&info_); })) return false;
    samples_.resize(size_t{info_.output_width} * info_.output_components);
    return true;
  }

  bool ReadRow(MutableByteSpan row) override {
    // A row of the caller's picture, whose file may since hold a wider one, is never overrun.
    if (row.size() < samples_.size()) return false;
    JSAMPROW samples = kSampleShift == 0 ? reinterpret_cast<JSAMPROW>(row.data()) : samples_.data();
    if (!trap_.Run([&] { jpeg_read_scanlines(&info_, &samples, 1); })) return false;
    if constexpr (kSampleShift != 0) {
      std::ranges::transform(samples_, row.begin(),
                             [](JSAMPLE value) { return value >> kSampleShift; });
    }
    return true;
  }

 private:
  bool Begin(ByteSpan data, MoreInput more, boolean require_image) {
    jpeg_abort_decompress(&info_);
    source_.Attach(data);
    source_.more = std::move(more);
    source_.first_lost_row.reset();
    trap_.damaged = false;
    return trap_.Run([&] { jpeg_read_header(&info_, require_image); });
  }

  uint32_t ToDpi(uint32_t density) const {
    constexpr int kPerInch = 1;
    constexpr int kPerCentimetre = 2;
    if (info_.density_unit == kPerCentimetre) return RoundCast<uint32_t>(density * 2.54);
    return info_.density_unit == kPerInch ? density : 0;
  }

  CErrorTrap trap_;
  CSource source_;
  jpeg_progress_mgr monitor_{};
  jpeg_decompress_struct info_{};
  std::vector<JSAMPLE> samples_;
};

class CCompressor {
 public:
  CCompressor() { info_.err = &trap_; }
  ~CCompressor() { jpeg_destroy_compress(&info_); }

  bool Start(const JpegEncodeParams& params, Bytes* output, Bytes* tables) {
    return trap_.Run([&] {
      jpeg_create_compress(&info_);
      info_.dest = &destination_;
      info_.image_width = params.width;
      info_.image_height = params.height;
      info_.input_components = params.color ? 3 : 1;
      info_.in_color_space = params.color ? JCS_EXT_BGR : JCS_GRAYSCALE;
      jpeg_set_defaults(&info_);
      jpeg_set_quality(&info_, params.quality, TRUE);
      // The highest quality keeps colour at the resolution of the pixels, as it keeps the
      // detail of their brightness.
      if (params.color && params.quality >= kJpegFullColourQuality) {
        for (jpeg_component_info& component : std::span(info_.comp_info, info_.num_components))
          component.h_samp_factor = component.v_samp_factor = 1;
      }
      if (tables) {
        destination_.target = tables;
        jpeg_write_tables(&info_);
      }
      destination_.target = output;
      jpeg_start_compress(&info_, tables == nullptr);
    });
  }

  // The library only reads the row, which it takes as it stands where samples are bytes.
  bool WriteRow(MutableByteSpan row) {
    JSAMPROW samples = reinterpret_cast<JSAMPROW>(row.data());
    if constexpr (kSampleShift != 0) {
      samples_.resize(row.size());
      std::ranges::transform(row, samples_.begin(),
                             [](int value) { return value << kSampleShift; });
      samples = samples_.data();
    }
    return trap_.Run([&] { jpeg_write_scanlines(&info_, &samples, 1); });
  }

  bool Finish() {
    return trap_.Run([&] { jpeg_finish_compress(&info_); });
  }

 private:
  CErrorTrap trap_;
  CDestination destination_;
  jpeg_compress_struct info_{};
  std::vector<JSAMPLE> samples_;
};

std::unique_ptr<CDecompressor> CreateDecompressor() {
  return std::make_unique<CLibraryDecompressor>();
}

ErrCode Encode(const JpegEncodeParams& params, const CoderRowSource& source, Bytes* output,
               Bytes* tables) {
  static_assert(kJpegMostSide == JPEG_MAX_DIMENSION);
  if (std::max(params.width, params.height) > kJpegMostSide) return kErrCodecsTooLarge;
  CCompressor compressor;
  if (!compressor.Start(params, output, tables)) return kErrCodecsCompression;
  Bytes row(size_t{params.width} * (params.color ? 3 : 1));
  for (uint32_t y = 0; y < params.height; ++y) {
    RETURN_IF_FAILED(source(row));
    if (!compressor.WriteRow(row)) return kErrCodecsCompression;
  }
  return compressor.Finish() ? kOk : kErrCodecsCompression;
}

}  // namespace
}  // namespace jpeg
