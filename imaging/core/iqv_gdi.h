#pragma once

// Pages and GDI; for Windows only.

#include "base/win/windows.h"
#include "imaging/core/iqv_page.h"

enum class ImgDraw { kBlend = 0, kOpaque = 2048 };

// One page pixel to a device pixel, from (source_x, source_y) on, cut at the rectangle.
ErrCode IQV_DrawPage(CImagePage* page, HDC dc, int x, int y, int width, int height,
                     int source_x = 0, int source_y = 0, ImgDraw mode = ImgDraw::kBlend);
// Stretches the region (null: the whole page) into the rectangle.
ErrCode IQV_DrawPageScaled(CImagePage* page, HDC dc, const RECT& target,
                           const ImgRegion* region = nullptr, ImgDraw mode = ImgDraw::kBlend,
                           ImgResample method = ImgResample::kBilinear);

// A memory device context over a copy of the page, one at a time. Releasing it stores the drawing
// in the page. GDI clears the alpha of the pixels that it paints.
ErrCode IQV_GetPageDC(CImagePage* page, HDC* dc);
ErrCode IQV_ReleasePageDC(CImagePage* page, HDC dc);

// Holds a page's device context; Get() is null when there is none to be had.
class CScopedPageDc {
 public:
  explicit CScopedPageDc(CImagePage* page) : page_(page) { IQV_GetPageDC(page, &dc_); }
  CScopedPageDc(const CScopedPageDc&) = delete;
  CScopedPageDc& operator=(const CScopedPageDc&) = delete;
  ~CScopedPageDc() { IQV_ReleasePageDC(page_, dc_); }

  HDC Get() const { return dc_; }

 private:
  CImagePage* page_;
  HDC dc_ = nullptr;
};

// The metafile of a vector page, which stays the page's; kErrImgPixelType for any other page.
ErrCode IQV_GetPageEmf(CImagePage* page, HENHMETAFILE* metafile);
