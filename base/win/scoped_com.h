#pragma once

#include "base/win/scoped_handle.h"

// After windows.h.
#include <unknwn.h>

template <typename Interface>
void Sys_ReleaseInterface(Interface* object) {
  object->Release();
}

// Owns one reference to a COM object.
template <typename Interface>
using CScopedCom = CScopedResource<Interface*, Sys_ReleaseInterface<Interface>>;

// Empty when the object lacks the interface.
template <typename Interface>
CScopedCom<Interface> Sys_QueryInterface(IUnknown* object, const IID& id) {
  CScopedCom<Interface> found;
  object->QueryInterface(id, reinterpret_cast<void**>(found.Receive()));
  return found;
}
