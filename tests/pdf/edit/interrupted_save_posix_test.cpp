// A limit on the size of files stands in for a full disk.

#include <sys/resource.h>

#include <csignal>

#include "pdf/edit/pdfe.h"
#include "pdf/writer/pdfw.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

namespace {

enum class Saver { kEditorOverItsSource, kEditorOverAnotherFile, kWriter };

class InterruptedSave : public testing::TestWithParam<Saver> {
 protected:
  InterruptedSave() {
    folder_.Write("source.pdf", AsBytes(earlier_));
    folder_.Write("target.pdf", AsBytes(earlier_));
  }

  ErrCode Save(const ProgressCallback& progress = {}) const {
    const WString target = folder_.File("target.pdf");
    if (GetParam() == Saver::kWriter) {
      CPdfWriterDocument* created = nullptr;
      RETURN_IF_FAILED(PDFW_CreateDocument(&created));
      const PdfwDocumentPtr document(created);
      CPdfWriterPage* page = nullptr;
      for (int i = 0; i < 500; ++i) RETURN_IF_FAILED(PDFW_AddPage(created, 100, 100, &page));
      PDFW_SetProgressCallback(created, progress);
      return PDFW_SaveToFile(created, target);
    }
    PdfEditDocumentPtr document;
    RETURN_IF_FAILED(PDFE_CreateDocument(&document));
    const bool in_place = GetParam() == Saver::kEditorOverItsSource;
    RETURN_IF_FAILED(PDFE_OpenFile(document.get(), in_place ? target : folder_.File("source.pdf")));
    PDFE_SetProgressCallback(document.get(), progress);
    return PDFE_SaveAs(document.get(), target);
  }

  // For a child process. It ends with 0 when the save has reported a failure.
  void SaveWithRoomFor(rlim_t bytes) const {
    const rlimit limit = {bytes, bytes};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(Err_Failed(Save()) ? 0 : 1);
  }

  // Too little for the first write, and for the last bytes only.
  std::array<rlim_t, 2> TightLimits() const {
    EXPECT_OK(Save());
    const size_t size = folder_.Read("target.pdf").size();
    folder_.Write("target.pdf", AsBytes(earlier_));
    return {1000, size - 40};
  }

  bool TargetIsWhole() const { return AsText(folder_.Read("target.pdf")) == earlier_; }

  const CTempFolder folder_;
  const std::string earlier_ =
      BuildOnePagePdf("/Contents 4 0 R", {StreamObject("", NoiseBytes(600'000))});
};

}  // namespace

TEST_P(InterruptedSave, AFullDiskIsReportedAndLeavesNothingBehind) {
  for (const rlim_t room : TightLimits()) {
    EXPECT_EXIT(SaveWithRoomFor(room), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(TargetIsWhole());
    EXPECT_EQ(folder_.CountEntries(), 2u);
  }
}

TEST_P(InterruptedSave, AKilledProcessLeavesTheEarlierFileWhole) {
  for (const ProgressKind moment : {ProgressKind::kPosition, ProgressKind::kEnd}) {
    const auto die = [=](ProgressKind kind, uint32_t) {
      return kind != moment || std::raise(SIGKILL);
    };
    EXPECT_EXIT(Save(die), testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(TargetIsWhole());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, InterruptedSave,
                         testing::Values(Saver::kEditorOverItsSource, Saver::kEditorOverAnotherFile,
                                         Saver::kWriter));
