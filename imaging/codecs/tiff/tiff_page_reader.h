#pragma once

#include "base/progress.h"
#include "imaging/codecs/tiff/container/tiff_directory.h"
#include "imaging/core/frame_buffer.h"

// Decodes a directory's strips or tiles into rows of the size and type of Tiff_GetPageInfo.
// Damaged data gives kWarnTiffStream and the rows that could be read, or a failure if there are
// none. `owner`, which may be null, has the directory as a SubIFD.
ErrCode Tiff_ReadPixels(const CTiffDirectory& directory, const CTiffDirectory* owner,
                        CFrameBuffer* rows, CProgress& progress);
