#include "tools-app/tools/text_export/output/word_connection.h"

namespace {

// Of Word's object model.
constexpr int32_t kAlertsNone = 0;
constexpr int32_t kOpenFormatRtf = 3;
constexpr int32_t kPrintView = 3;
constexpr int32_t kFormatDocument = 0;
constexpr int32_t kDoNotSaveChanges = 0;

// Word takes a moment to forget the document that was closed last.
constexpr DWORD kSettleMilliseconds = 1000;

}  // namespace

CWordConnection::CWordConnection() : application_(CDispatch::Create(kWordApplicationClass)) {
  if (Err_Succeeded(application_.Put(L"DisplayAlerts", kAlertsNone)) &&
      Err_Succeeded(application_.Put(L"Visible", false)) &&
      Err_Succeeded(application_.Put(L"ScreenUpdating", false))) {
    documents_ = application_.GetChild(L"Documents");
  }
}

CWordConnection::~CWordConnection() {
  if (documents_) {
    Sleep(kSettleMilliseconds);
    CVariant count;
    documents_.Get(L"Count", &count);
    if (count.ToInteger() != 0) {
      application_.Put(L"ScreenUpdating", true);
      return;
    }
  }
  application_.Call(L"Quit", {kDoNotSaveChanges});
}

ErrCode CWordConnection::Convert(const WString& rtf_path, const WString& document_path) {
  const CVariant omitted = CVariant::Omitted();
  CVariant opened;
  // FileName, ConfirmConversions, ReadOnly, AddToRecentFiles, five more, Format, Encoding, Visible.
  RETURN_IF_FAILED(documents_.Call(L"Open",
                                   {WStringView(rtf_path), false, true, false, omitted, omitted,
                                    omitted, omitted, omitted, kOpenFormatRtf, omitted, true},
                                   &opened));
  const CDispatch document(opened);
  application_.GetChild(L"ActiveWindow").GetChild(L"View").Put(L"Type", kPrintView);
  // FileName, FileFormat, LockComments, Password, AddToRecentFiles.
  const ErrCode saved = document.Call(
      L"SaveAs", {WStringView(document_path), kFormatDocument, omitted, omitted, false});
  document.Call(L"Close", {kDoNotSaveChanges});
  return saved;
}
