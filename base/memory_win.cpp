#include "base/memory.h"

#include "base/win/windows.h"

// The process heap keeps size classes of its own, aligns to 16 bytes and refuses sizes that wrap.

void* Mem_Alloc(size_t size) {
  return size == 0 ? nullptr : HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

void* Mem_Realloc(void* block, size_t size) {
  if (!block || size == 0) return Mem_Alloc(size);
  return HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, size);
}

void Mem_Free(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

void Mem_Trim() { HeapCompact(GetProcessHeap(), 0); }

void Mem_Wipe(void* block, size_t size) { SecureZeroMemory(block, size); }
