#include "pdf/writer/canvas/form.h"

#include "pdf/writer/output/serializer.h"

ErrCode CPdfForm::Write(CPdfSerializer& serializer) {
  RETURN_IF_FAILED(resources_.WriteObjects(serializer));
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kStream);
  serializer.WriteLine("/Type /XObject\n/Subtype /Form");
  WriteExtraEntries(serializer);
  serializer.PrintLine("/FormType 1\n/BBox [0 0 %f %f]\n/Matrix [1 0 0 1 0 0]", size_.width,
                       size_.height);
  resources_.WriteEntry(serializer);
  return WriteContentObject(serializer);
}
