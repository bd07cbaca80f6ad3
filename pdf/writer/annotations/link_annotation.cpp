#include "pdf/writer/annotations/link_annotation.h"

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "pdf/writer/canvas/page.h"
#include "pdf/writer/document/document.h"

ErrCode CPdfLinkAnnotation::SetUriTarget(const PdfwRect& rect, std::string_view uri) {
  if (uri.empty()) return kErrWrtInvalidArgument;
  SetRect(rect);
  target_ = std::string(uri);
  return kOk;
}

void CPdfLinkAnnotation::SetGoToTarget(const PdfwRect& rect, size_t page_index,
                                       const PdfWriterDestination& destination) {
  SetRect(rect);
  target_ = GoTo{page_index, destination};
}

ErrCode CPdfLinkAnnotation::SetLaunchTarget(const PdfwRect& rect, WStringView file,
                                            WStringView parameters, bool print) {
  file = Str_Trim(file);
  if (file.empty()) return kErrWrtInvalidArgument;
  SetRect(rect);
  target_ = Launch{WString(file), WString(parameters), print};
  return kOk;
}

WString CPdfLinkAnnotation::MakeFileSpec(WStringView path) {
  WString spec;
  if (path.size() >= 3 && path[1] == ':') spec += '/';
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '\\') {
      if (path[i] != ':') spec += path[i];
    } else if (i == 0 || path[i - 1] != '\\') {
      spec += '/';
    }
  }
  return spec;
}

std::unique_ptr<CPdfAnnotation> CPdfLinkAnnotation::Clone() const {
  return std::make_unique<CPdfLinkAnnotation>(*this);
}

bool CPdfLinkAnnotation::IsValid() const {
  const GoTo* go_to = std::get_if<GoTo>(&target_);
  return !go_to || go_to->page_index < document_.GetPageCount();
}

ErrCode CPdfLinkAnnotation::Write(CPdfSerializer& serializer) {
  RETURN_IF_FAILED(WriteCommon(serializer, "Link", 0));
  WriteBorder(serializer);
  serializer.WriteText("/A <<");
  std::visit([&](const auto& target) { WriteAction(serializer, target); }, target_);
  serializer.WriteLine(">>");
  return serializer.EndObject();
}

void CPdfLinkAnnotation::WriteAction(CPdfSerializer& serializer, const std::string& uri) const {
  serializer.WriteText("/S /URI /URI ");
  serializer.WriteString(uri);
}

void CPdfLinkAnnotation::WriteAction(CPdfSerializer& serializer, const GoTo& target) const {
  serializer.Printf("/Type /Action /S /GoTo /D [%d 0 R %s]",
                    serializer.NumberOf(document_.Page(target.page_index)),
                    Wrt_WriteDestination(target.destination));
}

void CPdfLinkAnnotation::WriteAction(CPdfSerializer& serializer, const Launch& target) const {
  serializer.WriteText("/S /Launch ");
  if (target.parameters.empty() && !target.print) {
    serializer.WriteText("/F ");
    return serializer.WriteString(Str_WideToAnsi(MakeFileSpec(target.file)));
  }
  serializer.WriteText("/Win <</F ");
  serializer.WriteString(Str_WideToAnsi(target.file));
  if (!target.parameters.empty()) {
    serializer.WriteText(" /P ");
    serializer.WriteString(Str_WideToAnsi(target.parameters));
  }
  if (target.print) {
    serializer.WriteText(" /O ");
    serializer.WriteString("print");
  }
  serializer.WriteText(">> ");
}
