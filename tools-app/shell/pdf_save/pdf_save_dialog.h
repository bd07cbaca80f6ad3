#pragma once

#include "pdf/writer/pdfw_dialog.h"

// The writer's Save As dialog (a PdfwSaveDialog), with a button for the document's properties.
bool App_RunPdfSaveDialog(CPdfWriterDocument* document, WString* path, bool ask_overwrite);
