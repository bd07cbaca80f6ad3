#pragma once

// The values of a PDF file, for code that uses them all.

#include "pdf/objects/errors.h"
#include "pdf/objects/model/array.h"
#include "pdf/objects/model/dictionary.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/model/object.h"
#include "pdf/objects/model/resolve.h"
#include "pdf/objects/model/string.h"
