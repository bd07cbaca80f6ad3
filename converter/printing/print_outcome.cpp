#include "converter/printing/print_outcome.h"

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
    case PrintOutcome::kUnknownType:
      return L"none of the document types takes a file of its extension";
    case PrintOutcome::kPrinted:
      break;
  }
  return L"";
}

}  // namespace

WString Conv_ListFailures(std::span<const FailedDocument> failed) {
  WString text;
  for (const auto& [path, outcome] : failed) {
    if (!text.empty()) text += L"\r\n";
    text += path + L" (" + Ui_Translate(CauseOf(outcome)) + L")";
  }
  return text;
}
