#include "converter/printing/print_outcome.h"
#include "tests/support/test_util.h"

TEST(PrintOutcome, TheListGivesEachDocumentItsCause) {
  const std::vector<FailedDocument> failed = {
      {L"C:\\in\\broken.doc", PrintOutcome::kNotOpened},
      {L"C:\\in\\silent.doc", PrintOutcome::kNoJobsInTime},
      {L"C:\\in\\locked.xls", PrintOutcome::kNotPrinted},
  };
  EXPECT_EQ(
      Conv_ListFailures(failed),
      L"C:\\in\\broken.doc (the application could not open it)"
      L"\r\nC:\\in\\silent.doc (its printing did not reach the PDF printer in the time allowed)"
      L"\r\nC:\\in\\locked.xls (the application could not print it)");
}
