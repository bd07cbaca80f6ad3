#include "pdf/writer/pdfw_rights.h"

#include "pdf/writer/pdfw_types.h"

namespace {

struct ChangesRow {
  PdfwChanges level;
  uint32_t permissions;
};

// Widest first. A level with comments or general editing lets forms be filled in too, as their
// names say, and a reader that looks at the form bit alone sees it.
constexpr ChangesRow kChanges[] = {
    {PdfwChanges::kAllButExtraction, kPdfwAllowFillForms | kPdfwAllowAnnotate | kPdfwAllowModify},
    {PdfwChanges::kComment, kPdfwAllowFillForms | kPdfwAllowAnnotate},
    {PdfwChanges::kAssemble, kPdfwAllowAssemble},
    {PdfwChanges::kFillForms, kPdfwAllowFillForms},
};

struct PrintingRow {
  PdfwPrinting level;
  uint32_t permissions;
};

constexpr PrintingRow kPrinting[] = {
    {PdfwPrinting::kFull, kPdfwAllowPrint | kPdfwAllowHighQualityPrint},
    {PdfwPrinting::kLowResolution, kPdfwAllowPrint},
};

}  // namespace

uint32_t PDFW_ChangesPermissions(PdfwChanges changes) {
  for (const ChangesRow& row : kChanges) {
    if (row.level == changes) return row.permissions;
  }
  return 0;
}

uint32_t PDFW_PrintingPermissions(PdfwPrinting printing) {
  for (const PrintingRow& row : kPrinting) {
    if (row.level == printing) return row.permissions;
  }
  return 0;
}

uint32_t PDFW_GrantedPermissions(uint32_t permissions) {
  return permissions & kPdfwAllowAnnotate ? permissions | kPdfwAllowFillForms : permissions;
}

PdfwChanges PDFW_ChangesOf(uint32_t permissions) {
  const uint32_t granted = PDFW_GrantedPermissions(permissions);
  for (const ChangesRow& row : kChanges) {
    if ((granted & row.permissions) == row.permissions) return row.level;
  }
  return PdfwChanges::kNone;
}

PdfwPrinting PDFW_PrintingOf(uint32_t permissions) {
  for (const PrintingRow& row : kPrinting) {
    if ((permissions & row.permissions) == row.permissions) return row.level;
  }
  return PdfwPrinting::kNone;
}
