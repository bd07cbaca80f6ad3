#pragma once

// Where a watermark goes, in new and in existing documents alike.

#include "pdf/writer/geometry.h"

// Whether the record leaves the size of its text or picture open.
bool Wrt_HasAutomaticSize(const WatermarkRecord& record);
bool Wrt_FitsPage(const WatermarkRecord& record);
bool Wrt_IsPageSelected(const WatermarkRecord& record, size_t index, size_t page_count);
// From the box of the watermark's form into the crop box of a page that is shown turned to the
// right.
CPdfWriterMatrix Wrt_PlaceWatermark(const WatermarkRecord& record, PdfwSize form,
                                    const PdfwRect& crop, int quarter_turns);
