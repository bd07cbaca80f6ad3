#pragma once

#include "base/types.h"

// The security identifier of the process's user as text; empty when it cannot be read.
WString Sys_GetUserSidText();
