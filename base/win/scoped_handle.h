#pragma once

#include <utility>

#include "base/win/windows.h"

// Owns a handle that `Release` frees:  using CScopedMenu = CScopedResource<HMENU, DestroyMenu>;
// INVALID_HANDLE_VALUE counts as no handle.
template <typename Handle, auto Release>
class CScopedResource {
 public:
  CScopedResource() = default;
  explicit CScopedResource(Handle handle) { Reset(handle); }
  CScopedResource(CScopedResource&& other) noexcept : handle_(other.Detach()) {}
  CScopedResource& operator=(CScopedResource&& other) noexcept {
    Reset(other.Detach());
    return *this;
  }
  ~CScopedResource() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  void Reset(Handle handle = {}) {
    if (*this) Release(handle_);
    handle_ = handle == Handle(INVALID_HANDLE_VALUE) ? Handle{} : handle;
  }
  Handle Detach() { return std::exchange(handle_, Handle{}); }
  // For a call that hands the handle out through a pointer.
  Handle* Receive() {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_ = {};
};

using CScopedHandle = CScopedResource<HANDLE, CloseHandle>;
using CScopedFindHandle = CScopedResource<HANDLE, FindClose>;
using CScopedLibrary = CScopedResource<HMODULE, FreeLibrary>;
using CScopedRegKey = CScopedResource<HKEY, RegCloseKey>;

// Loads a DLL from the system folder only.
inline CScopedLibrary Sys_LoadSystemLibrary(const wchar_t* name) {
  return CScopedLibrary(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

template <typename FunctionPointer>
FunctionPointer Sys_GetFunction(HMODULE module, const char* name) {
  return reinterpret_cast<FunctionPointer>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
