#pragma once

#include "pdf/objects/model/document.h"
#include "pdf/writer/pdfw.h"

// A one-page document of the writer, from which objects are taken into a parsed document.
class CWriterDrawing {
 public:
  ErrCode Create(double width, double height);
  CPdfWriterDocument* Writer() const { return writer_.get(); }

  // Saves the drawing and reads it back. The page lives as long as this object.
  ErrCode Parse(CPdfDictionary** page);
  // Copies an object of the parsed drawing, with all that it refers to but the page.
  static ErrCode Import(CPdfIndirectObject* object, CPdfDocument* target,
                        CPdfIndirectObject** copy);

 private:
  PdfwDocumentPtr writer_;
  CPdfDocument parsed_;
};
