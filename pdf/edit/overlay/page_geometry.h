#pragma once

#include "pdf/objects/model/page.h"

// The inherited Rotate as 0 to 3 turns to the right.
int Pdf_PageQuarterTurns(const CPdfPage& page);

// Turns a box the way it is shown, and moves its lower left corner to the origin.
CPdfMatrix Pdf_PageRotationMatrix(int quarter_turns, const PdfRect& box);
