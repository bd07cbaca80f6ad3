#pragma once

#include "pdf/objects/model.h"

// Joins the fields of one form to another form, or adds widgets to a field.
class CPdfFieldMerger {
 public:
  explicit CPdfFieldMerger(CPdfIndirectObject* acro_form) : acro_form_(acro_form) {}

  // The form's Fields; kErrObjAcroForm when there are none.
  CPdfArray* GetFields(ErrCode* result = nullptr) const;

  // For a form that was imported into `target`: it becomes the target's form or, when that has
  // fields already, is merged into it.
  ErrCode AddDocumentFields(CPdfDocument* target);
  // Hangs the fields below a new field "Merged-n" of the target, renames default resources that
  // clash, and adjusts appearance strings and the field names in actions.
  ErrCode MergeInto(CPdfIndirectObject* target_form);

  // Gives a field of this form `count` more widgets, and appends them to `copies`. The caller puts
  // each on a page and sets its P.
  ErrCode AddWidgetCopies(std::vector<CPdfIndirectObject*>* copies, CPdfIndirectObject* field,
                          size_t count);

 private:
  CPdfIndirectObject* acro_form_;
};

inline ErrCode Pdf_GetAcroFormFields(const CPdfFieldMerger& merger) {
  ErrCode result = kOk;
  merger.GetFields(&result);
  return result;
}

// The object of a document's form, or null. A direct dictionary is made an object first.
CPdfIndirectObject* Pdf_GetAcroFormObject(CPdfDocument* document);

// The index of the first element that refers to `object`, or -1.
ptrdiff_t Pdf_FindReferenceIndex(const CPdfArray* array, const CPdfIndirectObject* object);
