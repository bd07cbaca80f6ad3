#include "pdf/objects/model/object.h"

#include "base/error_registry.h"
#include "pdf/objects/model/indirect_object.h"

namespace {

// A reference to an object whose value is a reference again means nothing past a few steps; a
// longer chain is one that loops.
constexpr int kMaxReferenceChain = 64;
constexpr std::string_view kLongChain = "a reference leads to a reference more than 64 times";

template <typename Container>
ErrCode ResolveContainer(const CPdfObject& value, Container* (CPdfObject::*get)() const,
                         Container** container) {
  const CPdfObject* direct = nullptr;
  *container = nullptr;
  RETURN_IF_FAILED(value.Dereference(&direct));
  *container = (direct->*get)();
  if (*container) return kOk;
  return direct->IsNull() ? kErrPdfRequiredMissing : kErrPdfWrongKind;
}

template <typename T>
std::optional<T> Copied(const T* value) {
  return value ? std::optional(*value) : std::nullopt;
}

}  // namespace

CPdfObject::CPdfObject() = default;
CPdfObject::CPdfObject(CPdfString string) : value_(std::move(string)) {}
CPdfObject::CPdfObject(CPdfArray array) : value_(std::make_unique<CPdfArray>(std::move(array))) {}
CPdfObject::CPdfObject(CPdfDictionary dictionary)
    : value_(std::make_unique<CPdfDictionary>(std::move(dictionary))) {}
CPdfObject::CPdfObject(CPdfObject&& other) noexcept = default;
CPdfObject::~CPdfObject() = default;

CPdfObject::CPdfObject(const CPdfObject& other) {
  std::visit(
      [this]<typename T>(const T& held) {
        if constexpr (std::is_copy_constructible_v<T>) {
          value_.emplace<T>(held);
        } else {
          value_ = std::make_unique<typename T::element_type>(*held);
        }
      },
      other.value_);
}

CPdfObject& CPdfObject::operator=(CPdfObject other) noexcept {
  value_ = std::move(other.value_);
  return *this;
}

template <typename T>
CPdfObject CPdfObject::Holding(T value) {
  CPdfObject object;
  object.value_.emplace<T>(std::move(value));
  return object;
}

CPdfObject CPdfObject::Null() { return Holding(nullptr); }
CPdfObject CPdfObject::Boolean(bool value) { return Holding(value); }
CPdfObject CPdfObject::Integer(int64_t value) { return Holding(value); }
CPdfObject CPdfObject::Real(double value) { return Holding(value); }
CPdfObject CPdfObject::Name(std::string_view name) { return Holding(std::string(name)); }
CPdfObject CPdfObject::Reference(CPdfIndirectObject* target) {
  return target ? Holding(target) : Null();
}
CPdfObject CPdfObject::Unresolved(uint32_t number) { return Holding(number); }

CPdfIndirectObject* CPdfObject::GetReference() const {
  return Copied(std::get_if<CPdfIndirectObject*>(&value_)).value_or(nullptr);
}

std::optional<uint32_t> CPdfObject::GetUnresolvedNumber() const {
  return Copied(std::get_if<uint32_t>(&value_));
}

ErrCode CPdfObject::Dereference(const CPdfObject** value, CPdfIndirectObject** last) const {
  *value = this;
  for (int steps = 0; CPdfIndirectObject* target = (*value)->GetReference(); ++steps) {
    if (steps == kMaxReferenceChain)
      return Err_FailWith(kErrPdfBadStructure, std::string(kLongChain));
    RETURN_IF_FAILED(target->Load());
    if (last) *last = target;
    *value = &target->Value();
  }
  return kOk;
}

const CPdfObject& CPdfObject::Direct() const {
  const CPdfObject* value = nullptr;
  return Err_Failed(Dereference(&value)) ? Pdf_MissingValue() : *value;
}

std::optional<bool> CPdfObject::AsBoolean() const {
  return Copied(std::get_if<bool>(&Direct().value_));
}

std::optional<int64_t> CPdfObject::AsInteger() const {
  return Copied(std::get_if<int64_t>(&Direct().value_));
}

std::optional<double> CPdfObject::AsNumber() const {
  if (const auto integer = AsInteger()) return static_cast<double>(*integer);
  return Copied(std::get_if<double>(&Direct().value_));
}

std::optional<std::string_view> CPdfObject::AsName() const {
  if (const auto* name = std::get_if<std::string>(&Direct().value_)) return *name;
  return std::nullopt;
}

const CPdfString* CPdfObject::AsString() const { return std::get_if<CPdfString>(&Direct().value_); }

std::optional<std::string_view> CPdfObject::AsNameOrString() const {
  if (const CPdfString* string = AsString()) return string->Data();
  return AsName();
}

CPdfArray* CPdfObject::AsArray() const {
  const auto* array = std::get_if<std::unique_ptr<CPdfArray>>(&Direct().value_);
  return array ? array->get() : nullptr;
}

CPdfDictionary* CPdfObject::AsDictionary() const {
  const auto* dictionary = std::get_if<std::unique_ptr<CPdfDictionary>>(&Direct().value_);
  return dictionary ? dictionary->get() : nullptr;
}

CPdfIndirectObject* CPdfObject::AsObject() const {
  const CPdfObject* value = nullptr;
  CPdfIndirectObject* last = nullptr;
  return Err_Failed(Dereference(&value, &last)) ? nullptr : last;
}

bool CPdfObject::Equals(const CPdfObject& other) const {
  if (Kind() != other.Kind()) return false;
  if (Kind() == PdfObjectKind::kArray) return AsArray()->Equals(*other.AsArray());
  if (Kind() == PdfObjectKind::kDictionary) return AsDictionary()->Equals(*other.AsDictionary());
  return value_ == other.value_;
}

const CPdfObject& Pdf_MissingValue() {
  static const CPdfObject kMissing;
  return kMissing;
}

ErrCode Pdf_ResolveAs(const CPdfObject& value, CPdfArray** array) {
  return ResolveContainer(value, &CPdfObject::AsArray, array);
}

ErrCode Pdf_ResolveAs(const CPdfObject& value, CPdfDictionary** dictionary) {
  return ResolveContainer(value, &CPdfObject::AsDictionary, dictionary);
}
