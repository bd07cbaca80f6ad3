#pragma once

// The one way in to the Windows headers. The build defines UNICODE, NOMINMAX,
// WIN32_LEAN_AND_MEAN and the Windows version.
#include <windows.h>
