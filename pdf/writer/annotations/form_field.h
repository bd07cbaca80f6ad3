#pragma once

#include "base/types.h"
#include "pdf/writer/output/writer_object.h"

class CPdfWidgetAnnotation;

enum class PdfFieldType { kButton, kText, kChoice, kSignature };

// A field of the interactive form.
class CPdfFormField : public CPdfWriterObject {
 public:
  struct Properties {
    const CPdfFormField* parent = nullptr;
    WString name;
    WString tooltip;
    std::string value;  // written as a name
    std::string default_value;
    uint32_t flags = 0;
    bool read_only = false;
    bool required = false;
  };

  explicit CPdfFormField(PdfFieldType type) : type_(type) {}

  PdfFieldType Type() const { return type_; }
  void SetProperties(Properties properties) { properties_ = std::move(properties); }
  // The widget belongs to its page.
  void AddWidget(CPdfWidgetAnnotation& widget) { widgets_.push_back(&widget); }
  bool HasSeparateWidgets() const { return widgets_.size() != 1; }

  // Before any page is written.
  void AssignNumbers(CPdfSerializer& serializer) const;
  // Into the open object.
  void WriteEntries(CPdfSerializer& serializer) const;
  ErrCode Write(CPdfSerializer& serializer) override;

 protected:
  virtual void WriteExtra(CPdfSerializer&) const {}

 private:
  PdfFieldType type_;
  Properties properties_;
  std::vector<CPdfWidgetAnnotation*> widgets_;
};
