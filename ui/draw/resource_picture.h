#pragma once

#include "imaging/core/iqv_types.h"

// A picture resource of the program (of type "PNG" in every use) as a decoded page. A missing
// resource gives the system's error, one that cannot be decoded kErrImgInternal.
ErrCode Ui_LoadResourceStream(ImagePagePtr* out, unsigned resource_id,
                              const wchar_t* resource_type);
