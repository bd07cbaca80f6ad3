#include "converter/printing/office_printer.h"

#include "base/io/file_system.h"
#include "base/win/dispatch.h"
#include "converter/printing/print_jobs.h"

// After windows.h.
#include <docobj.h>

namespace {

constexpr int32_t kMacrosForcedOff = 3;

CDispatch CreateByName(const wchar_t* program_id) {
  CLSID class_id;
  return SUCCEEDED(CLSIDFromProgID(program_id, &class_id)) ? CDispatch::Create(class_id)
                                                           : CDispatch();
}

// Word and Excel share the shape of their object models. Both read 0 as "do not save", "do not
// ask about conversions" and "do not update links".
class CDocumentPrinter : public COfficePrinter {
 public:
  CDocumentPrinter(CDispatch application, const wchar_t* collection)
      : application_(std::move(application)), collection_(collection) {
    application_.Put(L"AutomationSecurity", kMacrosForcedOff);
    application_.Put(L"DisplayAlerts", false);
  }

  bool Open(WStringView path) override {
    CVariant opened;
    application_.GetChild(collection_).Call(L"Open", {path, false, /*read-only*/ true}, &opened);
    document_ = CDispatch(opened);
    return static_cast<bool>(document_);
  }

  void Close() override { std::exchange(document_, {}).Call(L"Close", {false}); }

 protected:
  CDispatch application_;
  CDispatch document_;

 private:
  const wchar_t* collection_;
};

class CWordPrinter final : public CDocumentPrinter {
 public:
  CWordPrinter(CDispatch word, bool visible) : CDocumentPrinter(std::move(word), L"Documents") {
    application_.Put(L"Visible", true);
    application_.Call(L"Activate");
    application_.Put(L"Visible", visible);
  }
  ~CWordPrinter() override { application_.Call(L"Quit", {/*save*/ false}); }

  // Quitting while it prints in the background would make Word ask, in a window that nobody sees.
  bool Print() override {
    return Err_Succeeded(document_.Call(L"PrintOut", {/*background*/ false}));
  }
};

class CExcelPrinter final : public CDocumentPrinter {
 public:
  CExcelPrinter(CDispatch excel, bool visible) : CDocumentPrinter(std::move(excel), L"Workbooks") {
    if (visible) application_.Put(L"Visible", true);
  }
  ~CExcelPrinter() override { application_.Call(L"Quit"); }

  bool Print() override { return Err_Succeeded(document_.Call(L"PrintOut")); }
};

class CIEPrinter final : public COfficePrinter {
 public:
  static constexpr CLSID kClassId = {0x0002DF01, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  CIEPrinter(CDispatch browser, bool visible, const CPrintJobs& jobs)
      : browser_(std::move(browser)), jobs_(jobs) {
    browser_.Put(L"Visible", visible);
  }
  ~CIEPrinter() override { browser_.Call(L"Quit"); }

  bool Open(WStringView path) override {
    // The browser would show its error page for a missing file, and that would be printed.
    if (!File_Exists(path)) return false;
    // Until the navigation is under way, the previous page is the one that counts as complete.
    const WString previous = Location();
    return Err_Succeeded(browser_.Call(L"Navigate", {path})) && jobs_.WaitForPage([&] {
      return Location() != previous && Number(L"Busy") == 0 && Number(L"ReadyState") == kComplete;
    });
  }

  bool Print() override {
    CVariant page;
    browser_.Get(L"Document", &page);
    IOleCommandTarget* target = nullptr;
    if (!CDispatch(page) || FAILED(page.Get().pdispVal->QueryInterface(IID_PPV_ARGS(&target)))) {
      return false;
    }
    const HRESULT result =
        target->Exec(&kHtmlCommands, kPrintCommand, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    target->Release();
    return SUCCEEDED(result);
  }

  void Close() override { browser_.GetChild(L"Document").Call(L"close"); }

 private:
  static constexpr GUID kHtmlCommands = {
      0xDE4BA900, 0x59CA, 0x11CF, {0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0, 0}};
  static constexpr DWORD kPrintCommand = 27;
  static constexpr int32_t kComplete = 4;

  int32_t Number(const wchar_t* property) const {
    CVariant value;
    browser_.Get(property, &value);
    return value.ToInteger();
  }

  WString Location() const {
    CVariant value;
    browser_.Get(L"LocationURL", &value);
    return value.Get().vt == VT_BSTR && value.Get().bstrVal ? value.Get().bstrVal : L"";
  }

  CDispatch browser_;
  const CPrintJobs& jobs_;
};

template <typename Printer, typename... Arguments>
std::unique_ptr<COfficePrinter> Drive(CDispatch application, const Arguments&... arguments) {
  if (!application) return nullptr;
  return std::make_unique<Printer>(std::move(application), arguments...);
}

}  // namespace

std::unique_ptr<COfficePrinter> COfficePrinter::Start(OfficeApp app, bool visible,
                                                      const CPrintJobs& jobs) {
  switch (app) {
    case OfficeApp::kWord:
      return Drive<CWordPrinter>(CreateByName(L"Word.Application"), visible);
    case OfficeApp::kExcel:
      return Drive<CExcelPrinter>(CreateByName(L"Excel.Application"), visible);
    case OfficeApp::kBrowser:
      return Drive<CIEPrinter>(CDispatch::Create(CIEPrinter::kClassId), visible, jobs);
  }
  return nullptr;
}
