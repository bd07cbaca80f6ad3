#pragma once

#include "base/win/scoped_handle.h"

using CScopedFont = CScopedResource<HFONT, DeleteObject>;
using CScopedPen = CScopedResource<HPEN, DeleteObject>;
using CScopedBrush = CScopedResource<HBRUSH, DeleteObject>;
using CScopedBitmap = CScopedResource<HBITMAP, DeleteObject>;
using CScopedRegion = CScopedResource<HRGN, DeleteObject>;
using CScopedMetafile = CScopedResource<HENHMETAFILE, DeleteEnhMetaFile>;
// A device context from CreateCompatibleDC or CreateDC.
using CScopedDc = CScopedResource<HDC, DeleteDC>;

// Selects an object into a device context until the scope ends.
class CScopedSelect {
 public:
  CScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  CScopedSelect(const CScopedSelect&) = delete;
  CScopedSelect& operator=(const CScopedSelect&) = delete;
  ~CScopedSelect() { SelectObject(dc_, previous_); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};
