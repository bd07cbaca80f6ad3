#pragma once

#include "base/types.h"

// What every save writes as the document's Producer.
const WString& Edt_GetProducer();
