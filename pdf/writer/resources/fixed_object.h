#pragma once

#include "pdf/writer/output/serializer.h"

// An object whose text is known in advance: a graphics state, a colour space, an optional content
// group or an empty stream.
class CPdfFixedObject final : public CPdfWriterObject {
 public:
  CPdfFixedObject(PdfObjectKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  ErrCode Write(CPdfSerializer& serializer) override {
    serializer.BeginObject(serializer.NumberOf(*this), kind_);
    if (kind_ == PdfObjectKind::kStream) return serializer.EndStream(AsBytes(text_));
    serializer.WriteLine(text_);
    return serializer.EndObject();
  }

 private:
  PdfObjectKind kind_;
  std::string text_;
};
