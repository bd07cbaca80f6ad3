#pragma once

#include <cstring>
#include <optional>
#include <string_view>

#include "base/error.h"

class CPdfArray;
class CPdfDictionary;
class CPdfIndirectObject;

enum class PdfObjectKind : uint8_t {
  kNone = 0,
  kNull = 1,
  kBoolean = 2,
  kInteger = 3,
  kReal = 4,
  kName = 5,
  kString = 6,
  kArray = 7,
  kDictionary = 8,
  kReference = 9,
  kUnresolved = 10,  // "N G R" read without a document
};

// One PDF value in 16 bytes; copies are deep. Containers hold their values in place, so a pointer
// to a value, and a view of its text, lasts only until its container is changed. The CPdfArray or
// CPdfDictionary that a value owns never moves. Constness is shallow.
//   page->Set("Rotate", CPdfObject::Integer(90));
class CPdfObject {
 public:
  CPdfObject() = default;
  CPdfObject(CPdfArray array);
  CPdfObject(CPdfDictionary dictionary);
  CPdfObject(const CPdfObject& other);
  CPdfObject(CPdfObject&& other) noexcept : cell_(other.cell_) { other.cell_ = {}; }
  // By value, so that a value can be replaced by something that it contains.
  CPdfObject& operator=(CPdfObject other) noexcept {
    Swap(other);
    return *this;
  }
  ~CPdfObject() {
    if (cell_.length == kOnHeap) Release();
  }

  static CPdfObject Null() { return Of(PdfObjectKind::kNull, 0); }
  static CPdfObject Boolean(bool value) { return Of(PdfObjectKind::kBoolean, value); }
  static CPdfObject Integer(int64_t value) { return Of(PdfObjectKind::kInteger, value); }
  static CPdfObject Real(double value) { return Of(PdfObjectKind::kReal, value); }
  // Without the slash and with escapes decoded.
  static CPdfObject Name(std::string_view bytes) { return OfText(PdfObjectKind::kName, bytes); }
  static CPdfObject String(std::string_view bytes) { return OfText(PdfObjectKind::kString, bytes); }
  // A bare word of the input: a string that is never encrypted.
  static CPdfObject Keyword(std::string_view bytes);
  // Null for a null pointer.
  static CPdfObject Reference(CPdfIndirectObject* object) {
    return object ? Of(PdfObjectKind::kReference, object) : Null();
  }
  static CPdfObject Unresolved(uint32_t number) { return Of(PdfObjectKind::kUnresolved, number); }

  void Clear() { *this = {}; }
  void Swap(CPdfObject& other) noexcept { std::swap(cell_, other.cell_); }
  void Assign(const CPdfObject& other) { *this = other; }
  void SetBoolean(bool value) { *this = Boolean(value); }
  void SetInteger(int64_t value) { *this = Integer(value); }
  void SetReal(double value) { *this = Real(value); }
  void SetName(std::string_view bytes) { *this = Name(bytes); }
  void SetString(std::string_view bytes) { *this = String(bytes); }
  void SetReference(CPdfIndirectObject* object) { *this = Reference(object); }
  // These return the container that the value now owns.
  CPdfArray* SetArray(CPdfArray array);
  CPdfDictionary* SetDictionary(CPdfDictionary dictionary);

  // The accessors below follow no references; see resolve.h.
  PdfObjectKind Kind() const { return cell_.kind; }
  // Also for an empty value and an unresolved reference.
  bool IsNull() const {
    return Kind() <= PdfObjectKind::kNull || Kind() == PdfObjectKind::kUnresolved;
  }
  bool IsBoolean() const { return Kind() == PdfObjectKind::kBoolean; }
  bool IsInteger() const { return Kind() == PdfObjectKind::kInteger; }
  bool IsReal() const { return Kind() == PdfObjectKind::kReal; }
  bool IsNumber() const { return IsInteger() || IsReal(); }
  bool IsName() const { return Kind() == PdfObjectKind::kName; }
  bool IsName(std::string_view name) const { return IsName() && Text() == name; }
  bool IsString() const { return Kind() == PdfObjectKind::kString; }
  bool IsKeyword() const { return IsString() && cell_.keyword; }
  bool IsArray() const { return Kind() == PdfObjectKind::kArray; }
  bool IsDictionary() const { return Kind() == PdfObjectKind::kDictionary; }
  bool IsReference() const { return Kind() == PdfObjectKind::kReference; }

  // False, 0, empty or null for a value of another kind.
  bool AsBoolean() const { return IsBoolean() && Load<bool>(); }
  int64_t AsInteger() const { return IsInteger() ? Load<int64_t>() : 0; }
  double AsNumber() const { return IsReal() ? Load<double>() : static_cast<double>(AsInteger()); }
  // The bytes of a name or a string.
  std::string_view Text() const {
    if (!IsName() && !IsString()) return {};
    if (cell_.length != kOnHeap) return {cell_.payload, cell_.length};
    return {Load<const char*>(), Load<uint32_t>(sizeof(char*))};
  }
  CPdfArray* AsArray() const { return IsArray() ? Load<CPdfArray*>() : nullptr; }
  CPdfDictionary* AsDictionary() const {
    return IsDictionary() ? Load<CPdfDictionary*>() : nullptr;
  }
  // The object referred to, not loaded.
  CPdfIndirectObject* GetReference() const {
    return IsReference() ? Load<CPdfIndirectObject*>() : nullptr;
  }
  // With `load` the object is loaded, and returned even when that fails.
  CPdfIndirectObject* GetReference(bool load, ErrCode* result = nullptr) const;
  uint32_t UnresolvedNumber() const {
    return Kind() == PdfObjectKind::kUnresolved ? Load<uint32_t>() : 0;
  }

  // Deep; an integer never equals a real, and references are equal when their object is the same.
  bool Equals(const CPdfObject& other) const;
  // Equal values have equal hashes.
  size_t Hash() const;

 private:
  static constexpr uint8_t kOnHeap = 0xFF;

  // Short texts lie in the payload. With a length of kOnHeap it begins with an owning pointer.
  struct alignas(8) Cell {
    char payload[13] = {};
    uint8_t length = 0;
    bool keyword = false;
    PdfObjectKind kind = PdfObjectKind::kNone;
  };

  template <typename T>
  static CPdfObject Of(PdfObjectKind kind, T payload, uint8_t length = 0) {
    CPdfObject object;
    std::memcpy(object.cell_.payload, &payload, sizeof(T));
    object.cell_.kind = kind;
    object.cell_.length = length;
    return object;
  }
  static CPdfObject OfText(PdfObjectKind kind, std::string_view bytes);

  template <typename T>
  T Load(size_t offset = 0) const {
    T payload;
    std::memcpy(&payload, cell_.payload + offset, sizeof(T));
    return payload;
  }
  void Release();

  Cell cell_;
};
static_assert(sizeof(CPdfObject) == 16);
