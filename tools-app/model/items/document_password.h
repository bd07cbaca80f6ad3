#pragma once

#include "pdf/edit/pdfe.h"

// Gives a protected document the password that the user typed. The standard security handler takes
// it in PDFDocEncoding; files written in the ANSI code page, as some programs write them, take it
// so.
ErrCode Tool_SetDocumentPassword(CPdfEditDocument* document, WStringView password);
