#include "pdf/writer/annotations/destination.h"

#include "base/text/format.h"
#include "pdf/writer/output/numbers.h"

std::string Wrt_WriteDestination(const PdfWriterDestination& destination) {
  constexpr std::string_view kFormats[] = {
      "/XYZ null null null", "/XYZ %s %s %s", "/Fit",      "/FitH %s",  "/FitV %s",
      "/FitR %s %s %s %s",   "/FitB",         "/FitBH %s", "/FitBV %s", "/XYZ null %s null"};
  const auto index = static_cast<size_t>(destination.kind);
  if (index >= std::size(kFormats)) return {};
  auto [a, b, c, d] = destination.values;
  if (destination.kind == PdfDestinationKind::kXyz) c /= 100;
  return Str_FormatA(kFormats[index], Fmt_ShortReal(a), Fmt_ShortReal(b), Fmt_ShortReal(c),
                     Fmt_ShortReal(d));
}
