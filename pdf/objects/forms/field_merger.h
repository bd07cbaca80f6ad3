#pragma once

#include "pdf/objects/model/document.h"

// Works on one interactive form whose objects are in `document`.
class CPdfFieldMerger {
 public:
  CPdfFieldMerger(CPdfDocument* document, CPdfIndirectObject* acro_form)
      : document_(document), acro_form_(acro_form) {}

  // Makes this form a part of the document's. If the document has fields already, ours go below a
  // new field "Merged-N"; clashing resources are renamed and actions follow the new field names.
  // `prefix` receives what the names of our fields begin with now, such as "Merged-0.", or nothing.
  ErrCode AddDocumentFields(std::string* prefix = nullptr);

  // Gives the field of `widget` further widgets, which the caller places on pages.
  ErrCode AddWidgetCopies(CPdfIndirectObject* widget, size_t count,
                          std::vector<CPdfIndirectObject*>* copies);

 private:
  ErrCode GetFields(CPdfArray** fields) const;
  ErrCode MergeInto(CPdfDictionary& target, std::string* prefix);

  CPdfDocument* document_;
  CPdfIndirectObject* acro_form_;
};

// Makes the field names of a script, a form submission or a reset begin with `prefix`.
void Pdf_PrefixActionFieldNames(CPdfDictionary& action, std::string_view prefix);

// Whether an annotation is a form field or a widget of one.
bool Pdf_IsFormField(const CPdfDictionary& annotation);
