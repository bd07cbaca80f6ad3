#pragma once

#include "pdf/writer/canvas/canvas.h"

// A canvas that becomes a form XObject with the box (0, 0) to its size.
class CPdfForm : public CPdfCanvas {
 public:
  // A form without a name gets one from CPdfWriterDocument::AddForm.
  CPdfForm(CPdfWriterDocument& document, PdfwSize size, std::string name = {})
      : CPdfCanvas(document), size_(size), name_(std::move(name)) {}

  PdfwSize Size() const { return size_; }
  void SetSize(PdfwSize size) { size_ = size; }
  PdfwRect Box() const { return {0, size_.height, size_.width, 0}; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  ErrCode Write(CPdfSerializer& serializer) override;

 protected:
  virtual void WriteExtraEntries(CPdfSerializer&) const {}

 private:
  PdfwSize size_;
  std::string name_;
};
