#pragma once

#include <cstddef>
#include <memory>

// Zero-filled blocks, aligned to 16 bytes, for C libraries and large buffers whose allocation may
// fail. Everything else uses the standard containers under Err_Guard.

// Null for size 0 and when memory is exhausted.
void* Mem_Alloc(size_t size);
// Bytes beyond the old size read as zeros. Null leaves the old block intact.
void* Mem_Realloc(void* block, size_t size);
void Mem_Free(void* block);
// Gives unused memory back to the system.
void Mem_Trim();
// Zeros a secret where the compiler may not leave the writes out.
void Mem_Wipe(void* block, size_t size);

struct MemDeleter {
  void operator()(void* block) const { Mem_Free(block); }
};

template <typename T>
using MemPtr = std::unique_ptr<T, MemDeleter>;
