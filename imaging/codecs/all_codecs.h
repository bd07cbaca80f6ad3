#pragma once

#include "imaging/core/files/codec_registry.h"

// Every format of this build.
const CCodecRegistry& Codec_Registry();
