#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"

namespace {

// The sanitizers end the process on a request that can never be met.
constexpr size_t kMaxBlockSize = size_t{1} << 36;

}  // namespace

void* Mem_Alloc(size_t size) {
  return size == 0 || size > kMaxBlockSize ? nullptr : std::calloc(size, 1);
}

void* Mem_Realloc(void* block, size_t size) {
  void* moved = Mem_Alloc(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    std::free(block);
  }
  return moved;
}

void Mem_Free(void* block) { std::free(block); }

void Mem_Trim() { malloc_trim(0); }

void Mem_Wipe(void* block, size_t size) {
  if (size > 0) explicit_bzero(block, size);
}
