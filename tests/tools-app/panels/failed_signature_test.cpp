#include "base/io/file_system.h"
#include "pdf/edit/pdfe.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/model/records/certificates.h"
#include "tools-app/model/records/signature_settings.h"
#include "tools-app/panels/signature/crypt_handles.h"
#include "tools-app/panels/signature/self_signed_id.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"

namespace {

class CAnsweringUser final : public CStageListener {
 public:
  explicit CAnsweringUser(StageAnswer answer) : answer_(answer) {}
  bool IsInteractive() const override { return true; }
  StageAnswer AskError(ErrCode, StageButtons, WStringView subject, WStringView) override {
    subjects.emplace_back(subject);
    return answer_;
  }

  std::vector<WString> subjects;

 private:
  StageAnswer answer_;
};

// A certificate in the store whose key is gone: it is found, but cannot sign.
class FailedSignature : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_OK(Cert_CreateIdInStore({.name = L"Keyless", .key_bits = 1024}, &thumbprint_));
    ASSERT_OK(certificate_.FindInSystemStore(thumbprint_));
    Bytes link;
    ASSERT_OK(Cert_Fetch(&link, [&](BYTE* buffer, DWORD* size) {
      return CertGetCertificateContextProperty(certificate_.Get(), CERT_KEY_PROV_INFO_PROP_ID,
                                               buffer, size);
    }));
    const auto& key = *reinterpret_cast<CRYPT_KEY_PROV_INFO*>(link.data());
    HCRYPTPROV unused = 0;
    ASSERT_TRUE(CryptAcquireContextW(&unused, key.pwszContainerName, key.pwszProvName,
                                     key.dwProvType, CRYPT_DELETEKEYSET));
    source_ = folder_.Write(
        "a.pdf",
        AsBytes(BuildPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                          "<</Type/Page/Parent 2 0 R/MediaBox[0 0 90 90]>>"})));
  }

  void TearDown() override {
    CertDeleteCertificateFromStore(CertDuplicateCertificateContext(certificate_.Get()));
    App_GetFileList().DeleteAll();
    App_GetSecondFileList().DeleteAll();
  }

  bool Run(CStageListener& user) {
    const std::unique_ptr<CWizardTool> tool = Tool_CreateSplitMerge();
    CSettingsTree& settings = tool->Settings();
    settings.SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    settings.SetText(kKeyGeneralDestinationFolderName, folder_.File("out"));
    settings.SetText(kKeyGeneralDestinationFileName, W("signed"));
    CSignatureSettings signature;
    signature.enable = true;
    signature.mode = SettingsScope::kPrivate;
    signature.system_hash = thumbprint_;
    signature.Save(settings);
    App_GetFileList().DeleteAll();
    App_GetFileList().AddPath(source_, true);
    return tool->Run(user);
  }

  CTempFolder folder_;
  Bytes thumbprint_;
  CCertHandle certificate_;
  WString source_;
};

TEST_F(FailedSignature, OkWritesTheDocumentUnsigned) {
  CAnsweringUser user(StageAnswer::kOk);
  EXPECT_TRUE(Run(user));
  EXPECT_EQ(user.subjects, std::vector{source_});
  PdfEditDocumentPtr written;
  ASSERT_OK(PDFE_CreateDocument(&written));
  ASSERT_OK(PDFE_OpenFile(written.get(), folder_.File("out\\signed.pdf")));
  const Bytes content = folder_.Read("out\\signed.pdf");
  EXPECT_EQ(std::string(content.begin(), content.end()).find("/ByteRange"), std::string::npos);
}

TEST_F(FailedSignature, CancelStopsTheRunAndWritesNothing) {
  CAnsweringUser user(StageAnswer::kCancel);
  EXPECT_FALSE(Run(user));
  EXPECT_EQ(user.subjects.size(), 1u);
  EXPECT_FALSE(File_Exists(folder_.File("out\\signed.pdf")));
}

}  // namespace
