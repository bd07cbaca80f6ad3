#pragma once

#include "base/types.h"

class CImagePage;

struct PdfLocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int bias = 0;  // minutes; UTC = local time + bias
};

PdfLocalTime Wrt_GetLocalTime();
// Of the running program; empty when it has no version resource.
WString Fmt_ModuleFileVersion();
// " Server 2003" on Windows NT 5.2, the one Windows before Vista that runs 64-bit programs;
// empty on later ones, which the Producer text does not name.
WString Fmt_WindowsName();
// Hands the file to the program that the user has for it.
void Wrt_OpenWithShell(WStringView path);
// The enhanced metafile of a vector page; empty for any other page.
Bytes Wrt_GetMetafileBits(CImagePage* page);
