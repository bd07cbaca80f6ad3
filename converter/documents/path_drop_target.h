#pragma once

#include <functional>

#include "base/types.h"
#include "base/win/windows.h"

// After windows.h.
#include <oleidl.h>

// Lets the user drop files on a window for as long as this object lives.
class CPathDropTarget final : public IDropTarget {
 public:
  // The source of the drop waits for the listener.
  using Listener = std::function<void(std::vector<WString> paths)>;

  CPathDropTarget(HWND window, Listener listener);
  CPathDropTarget(const CPathDropTarget&) = delete;
  CPathDropTarget& operator=(const CPathDropTarget&) = delete;
  ~CPathDropTarget();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  // The owner decides how long the object lives.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

 private:
  const HWND window_;
  const Listener listener_;
  bool offers_files_ = false;
};
