#include "tools-app/tools/text_export/output/doc_writer.h"

#include "tests/support/test_util.h"
#include "tools-app/model/text/code_page_names.h"
#include "tools-app/tools/text_export/output/word_connection.h"

namespace {

// Stands for Word and all its objects. It "converts" a file by putting "DOC" in front of it.
class CWordDouble final : public IDispatch, public IClassFactory {
 public:
  CWordDouble() {
    CoRegisterClassObject(kWordApplicationClass, static_cast<IClassFactory*>(this),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration_);
  }
  ~CWordDouble() { CoRevokeClassObject(registration_); }

  HRESULT QueryInterface(REFIID id, void** object) override {
    *object = nullptr;
    if (id == IID_IDispatch || id == IID_IUnknown) *object = static_cast<IDispatch*>(this);
    if (id == IID_IClassFactory) *object = static_cast<IClassFactory*>(this);
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown*, REFIID id, void** object) override {
    return QueryInterface(id, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID*) override {
    calls.push_back(names[0]);
    return S_OK;
  }

  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    const auto argument = [&](UINT i) { return parameters->rgvarg[parameters->cArgs - 1 - i]; };
    if (calls.back() == L"Open") {
      EXPECT_EQ(argument(9).lVal, 3);
      content_ = ToBytes(AsBytes("DOC"));
      Bytes rtf;
      EXPECT_OK(File_ReadAll(argument(0).bstrVal, &rtf));
      AppendBytes(&content_, rtf);
    } else if (calls.back() == L"SaveAs") {
      if (fails) return DISP_E_EXCEPTION;
      EXPECT_OK(File_WriteAll(argument(0).bstrVal, content_));
    }
    if (result && calls.back() == L"Count") *result = CVariant(open_documents).Get();
    if (result && calls.back() != L"Count") {
      result->vt = VT_DISPATCH;
      result->pdispVal = this;
    }
    return S_OK;
  }

  std::vector<std::wstring> calls;
  bool fails = false;
  int32_t open_documents = 0;

 private:
  CComApartment apartment_;
  DWORD registration_ = 0;
  Bytes content_;
};

// The start of a document that replaces an existing file.
std::string WriteDocument() {
  const CTempFolder folder;
  const CCodePageNames code_pages;
  CWordConnection word;
  CDocWriter writer(code_pages, &word);
  EXPECT_OK(writer.Begin(folder.Write("out.doc", AsBytes("old")), FileDisposition::kCreateAlways));
  EXPECT_OK(writer.Finish());
  return std::string(AsText(folder.Read("out.doc")).substr(0, 6));
}

TEST(DocWriter, WordConvertsTheFileAndIsQuit) {
  CWordDouble word;
  EXPECT_EQ(WriteDocument(), "DOC{\\r");
  EXPECT_EQ(word.calls.back(), L"Quit");
}

TEST(DocWriter, WhenWordFailsTheRtfReplacesTheFileAndTheUsersWordStays) {
  CWordDouble word;
  word.fails = true;
  word.open_documents = 1;
  EXPECT_EQ(WriteDocument(), "{\\rtf1");
  EXPECT_EQ(std::ranges::count(word.calls, L"Close"), 1);
  EXPECT_EQ(std::ranges::count(word.calls, L"Quit"), 0);
}

}  // namespace
