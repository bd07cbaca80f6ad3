#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "pdf/objects/errors.h"
#include "pdf/objects/model/string.h"

class CPdfArray;
class CPdfDictionary;
class CPdfIndirectObject;

enum class PdfObjectKind {
  kNone,
  kNull,
  kBoolean,
  kInteger,
  kReal,
  kName,
  kString,
  kArray,
  kDictionary,
  kReference,
  kUnresolved,  // a reference that was read before the object table was complete
};

// One PDF value. It owns its arrays and dictionaries, whose addresses last as long as it holds
// them, but never the object that a reference leads to. The parser limits how deep values nest.
class CPdfObject {
 public:
  CPdfObject();
  CPdfObject(CPdfString string);
  CPdfObject(CPdfArray array);
  CPdfObject(CPdfDictionary dictionary);
  CPdfObject(const CPdfObject& other);
  CPdfObject(CPdfObject&& other) noexcept;
  CPdfObject& operator=(CPdfObject other) noexcept;
  ~CPdfObject();

  static CPdfObject Null();
  static CPdfObject Boolean(bool value);
  static CPdfObject Integer(int64_t value);
  static CPdfObject Real(double value);
  static CPdfObject Name(std::string_view name);
  static CPdfObject String(std::string_view bytes) { return CPdfString(std::string(bytes)); }
  // Null for a null pointer.
  static CPdfObject Reference(CPdfIndirectObject* target);
  static CPdfObject Unresolved(uint32_t number);

  PdfObjectKind Kind() const { return static_cast<PdfObjectKind>(value_.index()); }
  bool IsNull() const { return Kind() <= PdfObjectKind::kNull; }

  // These two do not follow references or load anything.
  CPdfIndirectObject* GetReference() const;
  std::optional<uint32_t> GetUnresolvedNumber() const;

  // Follows references, loading as needed, to the first value that is none. `last` receives the
  // last object passed.
  ErrCode Dereference(const CPdfObject** value, CPdfIndirectObject** last = nullptr) const;
  // The same, with a null value for whatever cannot be loaded.
  const CPdfObject& Direct() const;

  // These follow references, and are empty for a value of another kind.
  std::optional<bool> AsBoolean() const;
  std::optional<int64_t> AsInteger() const;
  std::optional<double> AsNumber() const;
  std::optional<std::string_view> AsName() const;
  const CPdfString* AsString() const;
  std::optional<std::string_view> AsNameOrString() const;
  CPdfArray* AsArray() const;
  CPdfDictionary* AsDictionary() const;
  // The object that finally holds the value; null for a direct value.
  CPdfIndirectObject* AsObject() const;

  // References are equal when they lead to the same object.
  bool Equals(const CPdfObject& other) const;

 private:
  // In the order of PdfObjectKind.
  using Value = std::variant<std::monostate, std::nullptr_t, bool, int64_t, double, std::string,
                             CPdfString, std::unique_ptr<CPdfArray>,
                             std::unique_ptr<CPdfDictionary>, CPdfIndirectObject*, uint32_t>;

  template <typename T>
  static CPdfObject Holding(T value);

  Value value_;
};

// What look-ups answer when there is no such entry.
const CPdfObject& Pdf_MissingValue();

// Follows references to a container. A missing value is kErrPdfRequiredMissing, one of another
// kind kErrPdfWrongKind; a failed load gives its own code.
ErrCode Pdf_ResolveAs(const CPdfObject& value, CPdfArray** array);
ErrCode Pdf_ResolveAs(const CPdfObject& value, CPdfDictionary** dictionary);
