#include "pdf/writer/document/document_info.h"

#include <cstdlib>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "pdf/writer/output/serializer.h"

CPdfDocumentInfo::CPdfDocumentInfo() : created_(Wrt_GetLocalTime()) {
  Set(W("Producer"), Fmt_ProducerText());
}

size_t CPdfDocumentInfo::Find(WStringView key) const {
  size_t index = 0;
  while (index < entries_.size() && !Str_EqualsNoCase(entries_[index].key, key)) ++index;
  return index;
}

void CPdfDocumentInfo::Set(WStringView key, WStringView value) {
  const size_t index = Find(key);
  if (index == entries_.size()) entries_.emplace_back();
  entries_[index] = {WString(key), WString(value)};
}

WString CPdfDocumentInfo::Get(WStringView key) const {
  const size_t index = Find(key);
  return index < entries_.size() ? entries_[index].value : WString();
}

ErrCode CPdfDocumentInfo::Write(CPdfSerializer& serializer) {
  serializer.BeginObject(CPdfSerializer::kInfoNumber, PdfObjectKind::kDirectDictionary);
  for (const auto& [key, value] : entries_) {
    if (!key.empty()) serializer.WriteTextEntry('/' + Pdf_EscapeName(Str_WideToAnsi(key)), value);
  }
  if (Get(W("CreationDate")).empty()) {
    serializer.WriteTextEntry("/CreationDate", Fmt_PdfDate(created_));
  }
  return serializer.EndObject();
}

WString Fmt_ProducerText() {
  const WString version = Fmt_ModuleFileVersion();
  return Str_Format(W("PDF-Ambrix %s (Windows%s x64)"), version.empty() ? W("3.5") : version,
                    Fmt_WindowsName());
}

WString Fmt_TimeZone(int bias) {
  if (bias == 0) return W("Z");
  return Str_Format(W("%c%.2d'%.2d'"), bias < 0 ? '+' : '-', std::abs(bias) / 60,
                    std::abs(bias) % 60);
}

WString Fmt_PdfDate(const PdfLocalTime& time) {
  return Str_Format(W("D:%.4d%.2d%.2d%.2d%.2d%.2d%s"), time.year, time.month, time.day, time.hour,
                    time.minute, time.second, Fmt_TimeZone(time.bias));
}
