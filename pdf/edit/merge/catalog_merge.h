#pragma once

#include "pdf/objects/model/importer.h"

// What the catalogue holds for pages that `importer` has just copied from `source` to `target`.

// The copy of the source's form with the fields that came along; null when none did.
ErrCode Pdf_ImportAcroForm(CPdfDocument& source, CPdfDocument& target, CPdfImporter& importer,
                           CPdfIndirectObject** form);
void Pdf_MergeThreads(CPdfDocument& source, CPdfDocument& target, const CPdfImporter& importer);
void Pdf_MergeOptionalContent(CPdfDocument& source, CPdfDocument& target,
                              const CPdfImporter& importer);
