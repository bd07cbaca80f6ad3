#include "tools-app/tools/text_export/output/plain_text_writer.h"

#include "base/checked_math.h"
#include "base/text/unicode.h"
#include "tools-app/model/text/code_page_names.h"
#include "tools-app/settings/app_errors.h"

namespace {

constexpr double kPointsPerSpace = 2.5 * 72 / 25.4;
constexpr size_t kMaxIndent = 256;
constexpr WStringView kLineEnd = W("\r\n");

size_t CountIndent(const CTextRun& paragraph, const TextBox& cell, double margin,
                   WordSpaceMode mode) {
  const auto inset = [&](double x) {
    return std::min(std::max(x - cell.left, 0.0), cell.Width() / 2);
  };
  const double first = inset(paragraph.paragraph_start.x);
  const double others = inset(paragraph.box.left);
  const double indent = first > others ? first - others : first + std::max(cell.left - margin, 0.0);
  const size_t most = mode == WordSpaceMode::kNone     ? 0
                      : mode == WordSpaceMode::kSingle ? 1
                                                       : kMaxIndent;
  return std::min(RoundCast<size_t>(indent / kPointsPerSpace), most);
}

}  // namespace

WString Tool_FormatPlainText(const CTextLayout& layout) {
  const TextBox& page = layout.PageBox();
  const double margin =
      std::min(std::max(layout.TextArea().left - page.left, 0.0), page.Width() / 4);
  WString text;
  for (const CTextBlock& block : layout.Blocks()) {
    for (const CTextCell& cell : block.cells) {
      for (const CTextRun* paragraph : cell.runs) {
        text.append(CountIndent(*paragraph, cell.box, margin, layout.SpaceMode()), ' ');
        text += paragraph->Text();
        text += kLineEnd;
      }
    }
    text += kLineEnd;
  }
  return text;
}

ErrCode CPlainTextWriter::Begin(const WString& path, FileDisposition disposition) {
  RETURN_IF_FAILED(CTextSink::Begin(path, disposition));
  const uint32_t code_page = code_pages_.GetCodePage();
  const bool has_mark = code_page == kCodePageUtf16 || code_page == kCodePageUtf8;
  return has_mark ? Write({&kByteOrderMark, 1}) : kOk;
}

ErrCode CPlainTextWriter::WritePage(const CTextLayout& layout) {
  return Write(Tool_FormatPlainText(layout));
}

ErrCode CPlainTextWriter::Write(WStringView text) {
  if (text.empty()) return kOk;
  const std::optional<Bytes> bytes = code_pages_.ConvertExactly(text, &lost_);
  return bytes ? Output().Write(*bytes).Code() : App_Error(ErrCommon::kUnsupportedValue);
}
