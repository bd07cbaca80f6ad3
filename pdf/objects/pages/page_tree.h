#pragma once

#include "pdf/objects/model.h"

// Appends the leaves below a Pages node in order. kErrObjStructure when a node is met twice.
ErrCode Pdf_WalkPageTree(const CPdfDictionary& root, std::vector<CPdfIndirectObject*>* pages);
