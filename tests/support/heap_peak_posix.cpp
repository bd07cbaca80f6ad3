#include "tests/support/heap_peak.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> held{0};
std::atomic<int64_t> peak{0};

void OnAllocate(const volatile void*, size_t size) {
  if (!counting) return;
  const int64_t now = held += static_cast<int64_t>(size);
  for (int64_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) continue;
}

void OnFree(const volatile void* block) {
  if (counting)
    held -= static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<void*>(block)));
}

}  // namespace

CHeapPeak::CHeapPeak() {
  // The allocator keeps hooks for good.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
  (void)installed;
  held = 0;
  peak = 0;
  counting = true;
}

CHeapPeak::~CHeapPeak() { counting = false; }

uint64_t CHeapPeak::Bytes() const { return static_cast<uint64_t>(std::max<int64_t>(peak, 0)); }
