// Replaces operator new and delete. A parsed document is millions of small blocks, for which the
// process heap is slow, and gets slower as they add up. Blocks of one size share a chunk here; a
// freed one is kept for the next request of its size.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kLargestBlock = 1024;
constexpr size_t kChunkSize = size_t{64} << 10;
constexpr size_t kCommitSize = 16 * kChunkSize;
// Only reserved. When it is used up, the process heap takes over.
constexpr size_t kRegionSize = size_t{2} << 30;

class CSmallBlockHeap {
 public:
  // Null when there is no room.
  void* Allocate(size_t size) {
    const size_t granules = size == 0 ? 1 : (size + kGranule - 1) / kGranule;
    Lock();
    FreeBlock* block = free_[granules] ? free_[granules] : AddChunk(granules);
    if (block) free_[granules] = block->next;
    Unlock();
    return block;
  }

  // False for a block from elsewhere.
  bool Free(void* block) {
    Lock();
    const size_t offset = reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(region_);
    const bool is_own = offset < used_;
    if (is_own) {
      FreeBlock*& first = free_[granules_of_chunk_[offset / kChunkSize]];
      first = new (block) FreeBlock{first};
    }
    Unlock();
    return is_own;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  void Lock() {
    while (busy_.test_and_set(std::memory_order_acquire)) SwitchToThread();
  }
  void Unlock() { busy_.clear(std::memory_order_release); }

  // Returns its blocks as a list.
  FreeBlock* AddChunk(size_t granules) {
    if (!region_)
      region_ = static_cast<char*>(VirtualAlloc(nullptr, kRegionSize, MEM_RESERVE, PAGE_READWRITE));
    if (!region_ || used_ == kRegionSize) return nullptr;
    char* chunk = region_ + used_;
    if (used_ % kCommitSize == 0 && !VirtualAlloc(chunk, kCommitSize, MEM_COMMIT, PAGE_READWRITE))
      return nullptr;
    granules_of_chunk_[used_ / kChunkSize] = static_cast<uint8_t>(granules);
    used_ += kChunkSize;
    const size_t size = granules * kGranule;
    FreeBlock* first = nullptr;
    for (size_t index = kChunkSize / size; index-- > 0;)
      first = new (chunk + index * size) FreeBlock{first};
    return first;
  }

  std::atomic_flag busy_;
  char* region_ = nullptr;
  size_t used_ = 0;
  FreeBlock* free_[kLargestBlock / kGranule + 1] = {};
  uint8_t granules_of_chunk_[kRegionSize / kChunkSize] = {};
};

// Ready before any constructor runs, and never destroyed.
constinit CSmallBlockHeap heap;

}  // namespace

// The library's array and nothrow forms call these.
void* operator new(size_t size) {
  void* block = size <= kLargestBlock ? heap.Allocate(size) : nullptr;
  if (!block) block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  return block;
}

void operator delete(void* block) noexcept {
  if (block && !heap.Free(block)) std::free(block);
}

void operator delete(void* block, size_t) noexcept { operator delete(block); }
