#include "pdf/writer/annotations/annotation.h"

#include <algorithm>

#include "pdf/writer/canvas/form.h"
#include "pdf/writer/output/serializer.h"

void CPdfAnnotation::AddAppearance(CPdfForm& form, PdfAppearanceKind kind, std::string state_name) {
  appearances_[static_cast<size_t>(kind)].push_back({&form, std::move(state_name)});
}

ErrCode CPdfAnnotation::WriteCommon(CPdfSerializer& serializer, std::string_view subtype,
                                    uint32_t more_flags) {
  for (const auto& list : appearances_) {
    for (const Appearance& entry : list) RETURN_IF_FAILED(serializer.WriteOnce(*entry.form));
  }
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kDictionary);
  serializer.PrintLine("/Type /Annot\n/Subtype /%s", subtype);
  if (const uint32_t flags = style_.flags | more_flags) serializer.PrintLine("/F %d", flags);
  serializer.PrintLine("/Rect [%f %f %f %f]", rect_.left, rect_.bottom, rect_.right, rect_.top);
  if (style_.color < kPdfwNoColor) {
    serializer.PrintLine("/C [%s]", Fmt_ColorValues(style_.color, false));
  }
  WriteAppearances(serializer);
  return kOk;
}

void CPdfAnnotation::WriteAppearances(CPdfSerializer& serializer) const {
  if (std::ranges::all_of(appearances_, [](const auto& list) { return list.empty(); })) return;
  serializer.WriteText("/AP <<");
  for (size_t kind = 0; kind < appearances_.size(); ++kind) {
    const std::vector<Appearance>& list = appearances_[kind];
    if (list.size() == 1) {
      serializer.PrintLine("/%c %d 0 R", "NDR"[kind], serializer.NumberOf(*list[0].form));
    } else if (!list.empty()) {
      serializer.Printf("/%c <<", "NDR"[kind]);
      for (const auto& [form, name] : list) {
        if (name.empty()) continue;
        serializer.Printf("/%s %d 0 R ", Pdf_EscapeName(name), serializer.NumberOf(*form));
      }
      serializer.WriteText(">>");
    }
  }
  serializer.WriteLine(">>");
}

void CPdfAnnotation::WriteBorder(CPdfSerializer& serializer) const {
  const std::vector<double>& dashes = style_.dashes;
  if (style_.border_style == PdfBorderStyle::kDashed && dashes.size() >= 2 && dashes[0] != 0 &&
      dashes[1] != 0) {
    serializer.PrintLine("/Border [0 0 %f [%f %f]]", style_.border_width, dashes[0], dashes[1]);
  } else if (style_.border_width != 1) {
    serializer.PrintLine("/Border [0 0 %f]", style_.border_width);
  }
}

void CPdfAnnotation::WriteBorderStyle(CPdfSerializer& serializer) const {
  std::string entries;
  if (style_.border_width != 1) entries = " /W " + Fmt_ShortReal(style_.border_width);
  if (style_.border_style != PdfBorderStyle::kSolid) {
    (entries += " /S /") += "SDBIU"[static_cast<size_t>(style_.border_style)];
  }
  if (style_.border_style == PdfBorderStyle::kDashed && !style_.dashes.empty()) {
    entries += " /D [";
    for (const double length : style_.dashes) entries += Fmt_Real(length) + ' ';
    entries.back() = ']';
  }
  if (!entries.empty()) serializer.PrintLine("/BS <<%s>>", entries.substr(1));
}
