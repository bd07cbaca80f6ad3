#pragma once

#include <cstdint>

// The most heap memory that the process held at once while one lives, above what it held when it
// began. Natively only, where the sanitizer's allocator tells of each block: use it in
// *_posix_test.cpp. One at a time.
class CHeapPeak {
 public:
  CHeapPeak();
  CHeapPeak(const CHeapPeak&) = delete;
  CHeapPeak& operator=(const CHeapPeak&) = delete;
  ~CHeapPeak();

  uint64_t Bytes() const;
};
