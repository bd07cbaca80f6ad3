#include "converter/printing/print_outcome.h"

#include <algorithm>

#include "ui/translation.h"

namespace {

const wchar_t* CauseOf(PrintOutcome outcome) {
  switch (outcome) {
    case PrintOutcome::kNotOpened:
      return L"the application could not open it";
    case PrintOutcome::kNotPrinted:
      return L"the application could not print it";
    case PrintOutcome::kNoJobsInTime:
      return L"its printing did not reach the PDF printer in the time allowed";
    case PrintOutcome::kNoApplication:
      return L"the application that prints it is not installed";
    case PrintOutcome::kPrinted:
      break;
  }
  return L"";
}

}  // namespace

WString Conv_DescribeFailures(std::span<const FailedDocument> failed, size_t most) {
  WString text = Ui_Translate(L"These documents could not be converted:") + L"\n";
  for (const auto& [path, outcome] : failed.first(std::min(failed.size(), most))) {
    text += L"\n" + path + L" (" + Ui_Translate(CauseOf(outcome)) + L")";
  }
  if (failed.size() > most) text += L"\n" + Ui_Format(L"...and %d more.", failed.size() - most);
  return text;
}
