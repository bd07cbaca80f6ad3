#pragma once

#include "pdf/objects/model.h"

struct PdfBox {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;

  double Width() const { return x2 - x1; }
  double Height() const { return y2 - y1; }
};

// Flags of CPdfPage::GetBox.
inline constexpr uint32_t kPdfBoxInherited = 1;
inline constexpr uint32_t kPdfBoxNormalised = 2;

// A short-lived view on a node of the page tree or of a form's field tree.
class CPdfPage {
 public:
  explicit CPdfPage(CPdfIndirectObject* node) : node_(node) {}

  CPdfIndirectObject* Node() const { return node_; }
  CPdfDictionary* Dictionary() const { return node_ ? node_->GetDictionary() : nullptr; }
  // The node's own value, or null.
  CPdfObject* Find(std::string_view key) const;
  // The same, or else that of the nearest ancestor.
  CPdfObject* FindInherited(std::string_view key) const;

  // Cut to a multiple of 90, not reduced; a warning when it is absent or was cut.
  ErrCode GetRotate(int32_t* angle) const;
  // Null with kOk when there are none.
  CPdfDictionary* GetResources(ErrCode* result = nullptr) const;
  // kErrObjMissingProperty, or kErrObjWrongType for anything but four numbers.
  ErrCode GetBox(std::string_view key, PdfBox* box, uint32_t flags) const;
  ErrCode GetMediaBox(PdfBox* box) const;
  // The media box when there is no crop box.
  ErrCode GetCropBox(PdfBox* box) const;
  // Appends the content streams' objects, loaded.
  ErrCode GetContents(std::vector<CPdfIndirectObject*>* streams) const;

  // Of a field; null when absent.
  CPdfObject* GetT() const;
  CPdfArray* GetKids() const;
  CPdfIndirectObject* GetP() const;
  CPdfObject* GetA() const { return Find("A"); }
  CPdfObject* GetAA() const { return Find("AA"); }
  CPdfObject* GetDA() const { return Find("DA"); }

 private:
  CPdfIndirectObject* node_;
};

// Whether the node is a form field: it has a field type or a parent.
bool Pdf_GetFieldType(const CPdfPage& node);
