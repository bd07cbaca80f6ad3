#pragma once

#include <cstdint>
#include <span>

#include "base/win/scoped_gdi.h"
#include "ui/geometry.h"

// A memory device context over a 32-bit top-down bitmap, with a transparent text background.
class CCanvas {
 public:
  explicit CCanvas(SIZE size);

  bool IsValid() const { return pixels_ != nullptr; }
  operator HDC() const { return dc_.Get(); }
  SIZE Size() const { return size_; }
  // 0xAARRGGBB, row by row, with all GDI drawing so far.
  std::span<uint32_t> Pixels() const;

  void CopyTo(HDC target, POINT at = {}) const;
  // Blends by the pixels' own premultiplied alpha.
  void BlendTo(HDC target, POINT at, double opacity = 1) const;
  // Ends the canvas.
  CScopedBitmap DetachBitmap();

  static constexpr uint32_t ToPixel(COLORREF color) {
    return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
  }

 private:
  SIZE size_;
  uint32_t* pixels_ = nullptr;
  // In this order, so that the context goes first and frees the bitmap for deletion.
  CScopedBitmap bitmap_;
  CScopedDc dc_;
};

// The device context of a window, or of the screen; with kWhole, of the window with its frame.
class CClientDc {
 public:
  enum class Area { kClient, kWhole };

  explicit CClientDc(HWND window = nullptr, Area area = Area::kClient)
      : window_(window), dc_(area == Area::kWhole ? GetWindowDC(window) : GetDC(window)) {}
  CClientDc(const CClientDc&) = delete;
  CClientDc& operator=(const CClientDc&) = delete;
  ~CClientDc() { ReleaseDC(window_, dc_); }
  operator HDC() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

class CPaintDc {
 public:
  explicit CPaintDc(HWND window) : window_(window) { BeginPaint(window, &paint_); }
  CPaintDc(const CPaintDc&) = delete;
  CPaintDc& operator=(const CPaintDc&) = delete;
  ~CPaintDc() { EndPaint(window_, &paint_); }
  operator HDC() const { return paint_.hdc; }

 private:
  HWND window_;
  PAINTSTRUCT paint_ = {};
};

// Restores clipping, origin, colours and selections when the scope ends.
class CScopedDcState {
 public:
  explicit CScopedDcState(HDC dc) : dc_(dc), state_(SaveDC(dc)) {}
  CScopedDcState(const CScopedDcState&) = delete;
  CScopedDcState& operator=(const CScopedDcState&) = delete;
  ~CScopedDcState() { RestoreDC(dc_, state_); }

 private:
  HDC dc_;
  int state_;
};
