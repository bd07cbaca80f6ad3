#pragma once

#include <functional>

#include "base/types.h"

// Gives the next piece of a filter's coded data once the last is used up; empty at the end. Each
// piece stays valid until the next is asked for.
using MoreInput = std::function<ByteSpan()>;
