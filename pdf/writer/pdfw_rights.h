#pragma once

// The rights of the 128-bit standard security handler, as levels: the one table that the tools'
// options, the Save as PDF page and the reading of a source's rights all go by, both ways.

#include <cstdint>

enum class PdfwChanges { kNone, kAssemble, kFillForms, kComment, kAllButExtraction };
enum class PdfwPrinting { kNone, kLowResolution, kFull };

// The permission bits that a level grants.
uint32_t PDFW_ChangesPermissions(PdfwChanges changes);
uint32_t PDFW_PrintingPermissions(PdfwPrinting printing);

// The rights that the bits grant as a reader takes them: annotating grants filling in forms too.
uint32_t PDFW_GrantedPermissions(uint32_t permissions);

// The widest level whose rights the bits grant. Assembly stands beside the others: a file that
// grants it with another level reads as that level.
PdfwChanges PDFW_ChangesOf(uint32_t permissions);
PdfwPrinting PDFW_PrintingOf(uint32_t permissions);
