#pragma once

#include <memory>

#include "pdf/writer/annotations/form_field.h"

// The interactive form of a document.
class CPdfAcroForm final : public CPdfWriterObject {
 public:
  void AddField(std::unique_ptr<CPdfFormField> field) { fields_.push_back(std::move(field)); }
  bool IsEmpty() const { return fields_.empty(); }

  void NumberFields(CPdfSerializer& serializer) const;
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  std::vector<std::unique_ptr<CPdfFormField>> fields_;
};
