#pragma once

#include "base/win/windows.h"

inline constexpr int kSampleWidth = 600;
inline constexpr int kSampleHeight = 500;

// Shapes, paths, clips, text, bitmaps and gradients, in pixels.
void DrawGdiSample(HDC dc);
