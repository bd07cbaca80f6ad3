#include "base/win/dispatch.h"

#include <ole2.h>

CComApartment::CComApartment() : started_(SUCCEEDED(CoInitialize(nullptr))) {}

CComApartment::~CComApartment() {
  if (started_) CoUninitialize();
}

CVariant::CVariant(bool value) {
  value_.vt = VT_BOOL;
  value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CVariant::CVariant(int32_t value) {
  value_.vt = VT_I4;
  value_.lVal = value;
}

CVariant::CVariant(WStringView text) {
  value_.vt = VT_BSTR;
  value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

CVariant CVariant::Omitted() {
  CVariant omitted;
  omitted.value_.vt = VT_ERROR;
  omitted.value_.scode = DISP_E_PARAMNOTFOUND;
  return omitted;
}

int32_t CVariant::ToInteger() const {
  CVariant copy(*this);
  return SUCCEEDED(VariantChangeType(&copy.value_, &copy.value_, 0, VT_I4)) ? copy.value_.lVal : 0;
}

VARIANT* CVariant::Receive() {
  VariantClear(&value_);
  return &value_;
}

CDispatch::CDispatch(const CVariant& value) {
  if (value.Get().vt != VT_DISPATCH || !value.Get().pdispVal) return;
  value.Get().pdispVal->AddRef();
  object_.reset(value.Get().pdispVal);
}

CDispatch CDispatch::Create(const CLSID& class_id) {
  CDispatch created;
  IDispatch* object = nullptr;
  if (SUCCEEDED(CoCreateInstance(class_id, nullptr, CLSCTX_ALL, IID_IDispatch,
                                 reinterpret_cast<void**>(&object)))) {
    created.object_.reset(object);
    if (FAILED(OleRun(object))) created.object_.reset();
  }
  return created;
}

ErrCode CDispatch::Call(const wchar_t* name, std::initializer_list<CVariant> arguments,
                        CVariant* result) const {
  return Invoke(name, DISPATCH_METHOD, arguments, result);
}

ErrCode CDispatch::Get(const wchar_t* name, CVariant* result) const {
  return Invoke(name, DISPATCH_PROPERTYGET, {}, result);
}

ErrCode CDispatch::Put(const wchar_t* name, const CVariant& value) const {
  return Invoke(name, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

CDispatch CDispatch::GetChild(const wchar_t* name) const {
  CVariant child;
  Get(name, &child);
  return CDispatch(child);
}

ErrCode CDispatch::Invoke(const wchar_t* name, WORD kind, std::initializer_list<CVariant> arguments,
                          CVariant* result) const {
  if (!object_) return static_cast<ErrCode>(E_POINTER);
  DISPID member = 0;
  RETURN_IF_FAILED(static_cast<ErrCode>(object_->GetIDsOfNames(
      IID_NULL, const_cast<wchar_t**>(&name), 1, LOCALE_USER_DEFAULT, &member)));

  // The last argument comes first.
  std::vector<VARIANT> reversed;
  for (const CVariant& argument : arguments) reversed.insert(reversed.begin(), argument.Get());
  DISPID new_value = DISPID_PROPERTYPUT;
  const bool is_put = kind == DISPATCH_PROPERTYPUT;
  DISPPARAMS parameters{reversed.data(), is_put ? &new_value : nullptr,
                        static_cast<UINT>(reversed.size()), is_put};
  return static_cast<ErrCode>(object_->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, kind,
                                              &parameters, result ? result->Receive() : nullptr,
                                              nullptr, nullptr));
}
