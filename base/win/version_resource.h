#pragma once

#include "base/types.h"

// A text of the running program's version resource, such as "FileVersion", in its first language.
// Empty when there is none.
WString Sys_GetVersionText(WStringView name);
