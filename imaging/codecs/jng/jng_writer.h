#pragma once

#include "imaging/codecs/jng/jng_header.h"

ErrCode Jng_Write(CStream& stream, const JngHeader& header, CodecWritePage& page,
                  CProgress& progress);
