#pragma once

#include "tools-app/model/records/watermark_item.h"

// In the order of WatermarkType.
inline constexpr std::wstring_view kWatermarkTypeNames[] = {L"Text Watermark", L"Image Watermark",
                                                            L"PDF Page As Watermark"};

// The watermark editor. The item changes only when it ends with OK, which is the result.
bool Ui_RunWatermarkEditor(WatermarkValues* item, bool is_new);
