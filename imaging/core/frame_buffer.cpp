#include "imaging/core/frame_buffer.h"

#include <mutex>

namespace {

constexpr size_t kSmallestSpare = 1 << 20;
constexpr size_t kLargestSpare = 64 << 20;

// Pages of one size tend to follow each other, and touching fresh memory costs about as much as
// decoding into it. So the memory of the last large buffer waits here for the next.
Bytes ExchangeSpare(Bytes memory) {
  struct Spare {
    std::mutex mutex;
    Bytes memory;
  };
  // Never destroyed, since buffers in static objects may outlive it.
  static Spare& spare = *new Spare;
  const std::scoped_lock lock(spare.mutex);
  spare.memory.swap(memory);
  return memory;
}

Bytes ZeroedMemory(size_t size) {
  Bytes memory = size >= kSmallestSpare ? ExchangeSpare({}) : Bytes();
  if (memory.capacity() < size || memory.capacity() / 2 > size) memory = Bytes();
  memory.assign(size, 0);
  return memory;
}

}  // namespace

CFrameBuffer::~CFrameBuffer() {
  if (pixels_.size() >= kSmallestSpare && pixels_.size() <= kLargestSpare) {
    ExchangeSpare(std::move(pixels_));
  }
}

ErrCode CFrameBuffer::Create(uint32_t width, uint32_t height, uint32_t bits_per_pixel) {
  if (!Img_IsSizeAllowed(width, height)) {
    return Err_Make(ErrFacilityId::kFrameBuffer, ErrCommon::kTooLarge);
  }
  return Err_Guard(ErrFacilityId::kFrameBuffer, [&] {
    pixels_ = ZeroedMemory((size_t{width} * bits_per_pixel + 31) / 32 * 4 * height);
    width_ = width;
    height_ = height;
    bits_per_pixel_ = bits_per_pixel;
    return kOk;
  });
}
