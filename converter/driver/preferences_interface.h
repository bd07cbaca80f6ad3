#pragma once

#include "base/win/windows.h"

// After windows.h.
#include <oaidl.h>

inline constexpr IID kIidPrinterPreferences = {
    0xBDD8AD56, 0x11C4, 0x4B9D, {0xB5, 0x33, 0x03, 0xDC, 0x76, 0x56, 0x79, 0x89}};

// The start of the dual interface of the driver's preferences object. The driver fixes the order.
struct IPrinterPreferences : IDispatch {
  // `confirmed` becomes 1 when the user accepts the dialog.
  virtual HRESULT STDMETHODCALLTYPE ShowDialog(LONG language_id, LONG* confirmed) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFirstDialogOption(LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSecondDialogOption(LONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unused() = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadProfile(LONG selection, BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE StoreProfile(LONG selection, BSTR name) = 0;
};
