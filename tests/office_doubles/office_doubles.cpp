// One COM server that stands in for the office applications, the browser, the printer driver and
// its preferences object. Every call is a line of "calls.log" in the current folder.
//
// A document's name says how it behaves: "broken" does not open, "silent" never reaches the
// driver, and "three" prints as three jobs. As the real programs do, a document that is not on
// disk does not open, each application or browser that is created starts afresh, and Word's
// SaveAs writes the document.
#include <atomic>
#include <fstream>

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/unicode.h"
#include "base/win/registry_key.h"
#include "converter/driver/preferences_interface.h"

// After windows.h.
#include <docobj.h>

namespace {

constexpr wchar_t kControlKey[] = LR"(Software\Morvane Software\PDF-Ambrix 3.0\Drivers\Control)";

void Log(const WString& line) {
  std::ofstream("calls.log", std::ios::app) << Str_ToUtf8(line) << '\n';
}

void RunDriverJob() {
  static uint32_t job_id = 0xA0;
  ++job_id;
  wchar_t printer[MAX_PATH];
  GetProfileStringW(L"windows", L"device", L"", printer, MAX_PATH);
  const auto receipt =
      CRegistryKey::OpenToRead(HKEY_CURRENT_USER, Path_Join(kControlKey, L"Receips"));
  const auto window =
      static_cast<HWND>(ULongToHandle(receipt.ReadNumber(L"WindowHandle").value_or(0)));
  const auto tell = [&](const wchar_t* name) {
    return SendMessageW(window, RegisterWindowMessageW(name), 0, job_id);
  };
  if (!tell(L"PDFQV3_StartDoc")) return;
  {
    const auto job =
        CRegistryKey::Create(HKEY_CURRENT_USER, Str_Format(L"%s\\%08x", kControlKey, job_id));
    Log(Str_Format(L"job %d %s on %s", job.ReadNumber(L"Save.WhenExists").value_or(-1),
                   job.ReadText(L"Save.FullFileName").value_or(L""), printer));
    job.WriteText(L"Result.FileName", L"result.pdf");
  }
  tell(L"PDFQV3_EndDoc");
  tell(L"PDFQV3_DocSaved");
}

// Plays an application, its collection and its document alike. Each instance is freed by its
// last release.
class CDouble final : public IPrinterPreferences, public IOleCommandTarget {
 public:
  HRESULT QueryInterface(REFIID id, void** object) override {
    *object = nullptr;
    if (id == IID_IUnknown || id == IID_IDispatch || id == kIidPrinterPreferences) {
      *object = static_cast<IPrinterPreferences*>(this);
    }
    if (id == IID_IOleCommandTarget) *object = static_cast<IOleCommandTarget*>(this);
    if (*object) AddRef();
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
    member_ = names[0];
    *id = 1;
    return S_OK;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD kind, DISPPARAMS* call, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    WString line = member_;
    WString path;
    for (UINT i = call->cArgs; i-- > 0;) {
      const VARIANT& argument = call->rgvarg[i];
      if (argument.vt == VT_BSTR) path = argument.bstrVal;
      line += L" " + (argument.vt == VT_BSTR ? WString(Path_FileName(path))
                                             : std::to_wstring(argument.iVal));
    }
    if (kind != DISPATCH_PROPERTYGET) Log(line);
    if (member_ == L"SaveAs") return Save(path);
    if (!path.empty()) document_ = Path_FileName(path);
    if (member_ == L"Open") {
      if (document_.starts_with(L"broken") ||
          GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return DISP_E_EXCEPTION;
      opened_ = path;
      ++open_documents_;
    }
    if (member_ == L"Close" && open_documents_ > 0) --open_documents_;
    if (member_ == L"Navigate") {
      location_ = path;
      polls_until_loaded_ = 3;
    }
    if (member_ == L"PrintOut") Print();
    if (result) Answer(result);
    return S_OK;
  }

  HRESULT QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) override { return E_NOTIMPL; }
  HRESULT Exec(const GUID*, DWORD command, DWORD option, VARIANT*, VARIANT*) override {
    Log(Str_Format(L"Exec %d %d %s", command, option,
                   polls_until_loaded_ > 0 ? L"loading" : L"loaded"));
    Print();
    return S_OK;
  }

  HRESULT ShowDialog(LONG, LONG* confirmed) override {
    *confirmed = 1;
    return Record(L"ShowDialog");
  }
  HRESULT SetFirstDialogOption(LONG value) override { return Record(L"First %d", value); }
  HRESULT SetSecondDialogOption(LONG value) override { return Record(L"Second %d", value); }
  HRESULT Unused() override { return Record(L"Unused"); }
  HRESULT LoadProfile(LONG which, BSTR name) override { return Record(L"Load %d %s", which, name); }
  HRESULT StoreProfile(LONG which, BSTR name) override {
    return Record(L"Store %d %s", which, name);
  }

 private:
  static HRESULT Record(WStringView format, const auto&... arguments) {
    Log(Str_Format(format, arguments...));
    return S_OK;
  }

  void Print() const {
    // A held document stays in print until the test lets it go, for at most a minute.
    if (document_.starts_with(L"held")) {
      for (int i = 0; i < 600 && GetFileAttributesW(L"release") == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    }
    const int jobs = document_.starts_with(L"silent") ? 0 : document_.starts_with(L"three") ? 3 : 1;
    for (int i = 0; i < jobs; ++i) RunDriverJob();
  }

  // What Word writes: a mark and the text that it opened.
  HRESULT Save(const WString& path) const {
    std::ifstream opened(opened_.c_str(), std::ios::binary);
    std::ofstream saved(path.c_str(), std::ios::binary);
    saved << "Word document of " << Str_ToUtf8(Path_FileName(opened_)) << '\n' << opened.rdbuf();
    return saved.good() ? S_OK : DISP_E_EXCEPTION;
  }

  void Answer(VARIANT* result) {
    if (member_ == L"LocationURL") {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(location_.c_str());
    } else if (member_ == L"Count") {
      result->vt = VT_I4;
      result->lVal = open_documents_;
    } else if (member_ == L"ReadyState" || member_ == L"Busy") {
      result->vt = VT_I4;
      result->lVal = member_ == L"Busy" ? 0 : --polls_until_loaded_ > 0 ? 1 : 4;
    } else {
      result->vt = VT_DISPATCH;
      result->pdispVal = this;
      AddRef();
    }
  }

  std::atomic<ULONG> references_ = 1;
  WString member_;
  WString document_;
  WString opened_;
  WString location_;
  int open_documents_ = 0;
  int polls_until_loaded_ = 0;
};

// Makes a new double for each instance that is asked for.
class CFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID id, void** object) override {
    *object = id == IID_IUnknown || id == IID_IClassFactory ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID id, void** object) override {
    auto* instance = new CDouble();
    const HRESULT result = instance->QueryInterface(id, object);
    instance->Release();
    return result;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI
    DllGetClassObject(REFCLSID, REFIID id, void** object) {
  static CFactory factory;
  return factory.QueryInterface(id, object);
}
