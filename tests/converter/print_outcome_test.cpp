#include "converter/printing/print_outcome.h"
#include "tests/support/test_util.h"

TEST(PrintOutcome, TheReportGivesEachDocumentItsCauseAndCountsTheRest) {
  const std::vector<FailedDocument> failed = {
      {L"C:\\in\\broken.doc", PrintOutcome::kNotOpened},
      {L"C:\\in\\silent.doc", PrintOutcome::kNoJobsInTime},
      {L"C:\\in\\locked.xls", PrintOutcome::kNotPrinted},
  };
  EXPECT_EQ(Conv_DescribeFailures(failed, 20),
            L"These documents could not be converted:\n"
            L"\nC:\\in\\broken.doc (the application could not open it)"
            L"\nC:\\in\\silent.doc (its printing did not reach the PDF printer in the time allowed)"
            L"\nC:\\in\\locked.xls (the application could not print it)");
  const WString shortened = Conv_DescribeFailures(failed, 1);
  EXPECT_TRUE(shortened.ends_with(L"could not open it)\n...and 2 more.")) << shortened;
}
