#pragma once

#include <initializer_list>
#include <memory>

#include "base/error.h"
#include "base/types.h"
#include "base/win/windows.h"

// After windows.h.
#include <oleauto.h>

// COM for the calling thread, until the scope ends.
class CComApartment {
 public:
  CComApartment();
  CComApartment(const CComApartment&) = delete;
  CComApartment& operator=(const CComApartment&) = delete;
  ~CComApartment();

 private:
  bool started_;
};

// An argument or result of an automation call.
class CVariant {
 public:
  CVariant() = default;
  CVariant(bool value);
  CVariant(int32_t value);
  CVariant(WStringView text);
  // A literal would become a bool.
  CVariant(const void*) = delete;
  CVariant(const CVariant& other) { VariantCopy(&value_, const_cast<VARIANT*>(&other.value_)); }
  CVariant& operator=(const CVariant&) = delete;
  ~CVariant() { VariantClear(&value_); }

  // Stands for an optional argument that is left out.
  static CVariant Omitted();

  // 0 for what cannot be converted.
  int32_t ToInteger() const;
  const VARIANT& Get() const { return value_; }
  VARIANT* Receive();

 private:
  VARIANT value_{};
};

// An automation object whose members are called by name. Failures are HRESULT values; every call on
// an empty object fails.
class CDispatch {
 public:
  CDispatch() = default;
  // Empty unless the value holds an object.
  explicit CDispatch(const CVariant& value);
  // Empty when the class is not installed or does not start.
  static CDispatch Create(const CLSID& class_id);

  explicit operator bool() const { return object_ != nullptr; }

  ErrCode Call(const wchar_t* name, std::initializer_list<CVariant> arguments = {},
               CVariant* result = nullptr) const;
  ErrCode Get(const wchar_t* name, CVariant* result) const;
  ErrCode Put(const wchar_t* name, const CVariant& value) const;
  // The object that a property holds, or an empty one.
  CDispatch GetChild(const wchar_t* name) const;

 private:
  struct Releaser {
    void operator()(IDispatch* object) const { object->Release(); }
  };

  ErrCode Invoke(const wchar_t* name, WORD kind, std::initializer_list<CVariant> arguments,
                 CVariant* result) const;

  std::unique_ptr<IDispatch, Releaser> object_;
};
