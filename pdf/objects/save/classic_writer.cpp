#include "pdf/objects/save/classic_writer.h"

#include "base/text/format.h"

namespace {

// A table entry has ten digits.
constexpr int64_t kMaxOffset = 9'999'999'999;

}  // namespace

ErrCode CPdfDocClassicWriter::WriteCrossReference() {
  const int64_t start = GetPosition();
  if (start > kMaxOffset) return kErrIoTooLarge;
  std::string text = Str_FormatA("xref\n0 %d\n0000000000 65535 f \n", entries_.size());
  for (const Entry& entry : std::span(entries_).subspan(1)) {
    text += Str_FormatA("%010d 00000 n \n", entry.offset);
  }
  trailer_.Set("Size", CPdfObject::Integer(std::ssize(entries_)));
  text += Str_FormatA("trailer\n<<\n%s>>\nstartxref\n%d\n%%%%EOF", TrailerText(), start);
  return output_->WriteText(text).Code();
}
