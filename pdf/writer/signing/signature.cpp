#include "pdf/writer/signing/signature.h"

#include "base/text/string_util.h"
#include "pdf/writer/document/document_info.h"
#include "pdf/writer/output/serializer.h"
#include "pdf/writer/pdfw_errors.h"

namespace {

constexpr size_t kByteRangeRoom = 31;
constexpr const char* kCommonName = "2.5.4.3";
constexpr std::pair<const char*, const char*> kSubjectParts[] = {{"cn", kCommonName},
                                                                 {"c", "2.5.4.6"},
                                                                 {"o", "2.5.4.10"},
                                                                 {"ou", "2.5.4.11"},
                                                                 {"email", "1.2.840.113549.1.9.1"}};

void WriteBuildProperties(CPdfSerializer& serializer) {
  serializer.WriteText("/Prop_Build <<\n/Filter<</Name/Adobe.PPKLite/R 131101/Date");
  serializer.WriteString("Jun  2 2005 17:39:33");
  serializer.WriteLine(">>\n/App <</TrustedMode false/OS[/Win]/Name/PDF-Korrin/R 458752>>");
  serializer.WriteText("/PubSec<</R 131101/Date");
  serializer.WriteString("Jun  2 2005 17:40:24");
  serializer.WriteLine("/NonEFontNoWarn true>>\n>>");
}

ErrCode Overwrite(CStream& file, int64_t offset, size_t room, std::string_view text) {
  if (text.size() > room) return kErrWrtTooLarge;
  RETURN_IF_FAILED(file.SeekTo(offset));
  return file.WriteText(text).Code();
}

}  // namespace

// A certificate without a common name is named as the system names it: by its organisational
// unit, its organisation or its e-mail address, the first that it has.
WString CPdfSignature::SignerName() const {
  for (const char* identifier : {kCommonName, "2.5.4.11", "2.5.4.10", "1.2.840.113549.1.9.1"}) {
    if (WString name = key_->GetSubjectPart(identifier); !name.empty()) return name;
  }
  return {};
}

WString CPdfSignature::DistinguishedName() const {
  WString name;
  for (const auto& [tag, identifier] : kSubjectParts) {
    const WString part = key_->GetSubjectPart(identifier);
    if (!part.empty()) name += Str_Format(W("%s%s=%s"), name.empty() ? "" : ", ", tag, part);
  }
  return name;
}

ErrCode CPdfSignature::Write(CPdfSerializer& serializer) {
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kDirectDictionary);
  serializer.WriteLine("/Type /Sig\n/Filter /Adobe.PPKLite\n/SubFilter /adbe.pkcs7.detached");
  serializer.WriteTextEntry("/M", Fmt_PdfDate(Wrt_GetLocalTime()));
  serializer.WriteTextEntry("/Name", SignerName());
  serializer.WriteText("/ByteRange [");
  byte_range_offset_ = serializer.GetPosition();
  serializer.WriteLine(std::string(kByteRangeRoom, ' '));
  serializer.WriteTextEntry("/Reason", info_.reason);
  serializer.WriteTextEntry("/Location", info_.location);
  serializer.WriteTextEntry("/ContactInfo", info_.contact);

  // Contents is the one string that is never encrypted.
  serializer.WriteText("/Contents ");
  contents_start_ = serializer.GetPosition();
  serializer.Printf("<%s>", std::string(2 * key_->SignatureSize(), '0'));
  contents_end_ = serializer.GetPosition();
  serializer.WriteLine();
  WriteBuildProperties(serializer);
  return serializer.EndObject();
}

ErrCode CPdfSignature::PatchFile(CStream& file) const {
  const int64_t end = file.GetPosition();
  const PdfwByteRange range{0, contents_start_, contents_end_, end - contents_end_};
  RETURN_IF_FAILED(Overwrite(file, byte_range_offset_, kByteRangeRoom,
                             Str_FormatA("0 %d %d %d]", range[1], range[2], range[3])));
  Bytes signature;
  RETURN_IF_FAILED(key_->SignDetached(file, range, &signature));
  RETURN_IF_FAILED(
      Overwrite(file, contents_start_ + 1, 2 * key_->SignatureSize(), Str_ToHex(signature)));
  RETURN_IF_FAILED(file.SeekTo(end));
  return file.Flush().Code();
}
