#pragma once

#include "pdf/writer/metafile/emf_records.h"

// Programs fill a shape with a picture or a gradient by painting it with XOR, blanking the shape
// and painting it with XOR again. PDF has no raster operations, so the first painting is marked as
// dropped and the shape as a clip for the second.
void Emf_MarkRasterIdioms(std::span<EmfRecord> records);
