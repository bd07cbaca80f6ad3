#pragma once

#include "base/progress.h"
#include "imaging/codecs/tiff/container/tiff_directory.h"
#include "imaging/core/codec.h"

// Decodes a directory's strips or tiles into the page's rows, of the size and type of
// Tiff_GetPageInfo. Damaged data is said by its damage report: the rows that could be read and,
// as the page's missing rows, those below the last that the data reached; or a failure if there
// are none.
// `owner`, which may be null, has the directory as a SubIFD.
ErrCode Tiff_ReadPixels(const CTiffDirectory& directory, const CTiffDirectory* owner,
                        CodecPageInfo* page, CProgress& progress);

// The rows of a page stored in strips, from the top, each strip decoded as its first row is asked
// for. Fails for tiles and for data that is damaged or missing, which Tiff_ReadPixels reads.
ErrCode Tiff_OpenRows(const CTiffDirectory& directory, const CTiffDirectory* owner,
                      std::unique_ptr<CPageRowSource>* rows);
