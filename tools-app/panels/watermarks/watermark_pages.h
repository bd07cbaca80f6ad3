#pragma once

#include "tools-app/model/records/watermark_item.h"
#include "tools-app/panels/live/live_dialog.h"

// The tabs of the watermark editor. The item must outlive them.

// What the watermark is made of.
std::unique_ptr<CLivePage> Ui_CreateWatermarkContentPage(WatermarkType type, WatermarkValues* item);
// Where it goes. A PDF page can only be aligned.
std::unique_ptr<CLivePage> Ui_CreateWatermarkPlacementPage(WatermarkType type,
                                                           WatermarkValues* item);
