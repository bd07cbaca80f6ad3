#include "pdf/objects/model/indirect_object.h"

#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/reader.h"
#include "pdf/objects/streams/pdf_stream.h"

CPdfIndirectObject::CPdfIndirectObject(CPdfDocument* document, const PdfObjectLocation& location)
    : state_(State::kNotLoaded), document_(document), location_(location) {}

CPdfIndirectObject::CPdfIndirectObject(CPdfDocument* document, CPdfObject value)
    : state_(State::kLoaded), value_(std::move(value)), document_(document) {}

CPdfIndirectObject::~CPdfIndirectObject() = default;

ErrCode CPdfIndirectObject::LoadFromFile() {
  if (state_ == State::kFailed) return failure_;
  // An object that is needed to read itself, such as a stream that is its own Length.
  if (state_ == State::kLoading) return kErrPdfBadStructure;
  if (!document_->Reader()) return kErrPdfInvalidArgument;

  state_ = State::kLoading;
  failure_ =
      Err_Guard(ErrFacilityId::kParser, [&] { return document_->Reader()->LoadObject(this); });
  if (Err_Succeeded(failure_)) return kOk;
  // An error of the system, such as a lost network drive, may pass.
  state_ = Err_Facility(failure_) == ErrFacilityId::kParser ? State::kFailed : State::kNotLoaded;
  return failure_;
}

void CPdfIndirectObject::SetValue(CPdfObject value) {
  value_ = std::move(value);
  state_ = State::kLoaded;
}

void CPdfIndirectObject::SetStream(std::unique_ptr<CPdfStream> stream) {
  stream_ = std::move(stream);
}
