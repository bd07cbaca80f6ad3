#pragma once

#include "base/error.h"
#include "pdf/writer/output/out_stream.h"
#include "pdf/writer/output/security_settings.h"
#include "pdf/writer/resources/compression_options.h"

// The options of a whole document. The setters are those of pdfw.h and pdfw_dialog.h; one that
// fails changes nothing.
class CPdfWriterSettings {
 public:
  int Version() const { return version_; }
  int Compatibility() const { return version_ == kPdfwVersion15 ? compatibility_ : 0; }
  bool UsesObjectStreams() const {
    return version_ == kPdfwVersion15 || version_ == kPdfwVersion16;
  }
  bool DetectsLinks() const { return detects_links_; }
  const PdfCompressionOptions& Compression() const { return compression_; }
  const PdfSecuritySettings& Security() const { return security_; }

  ErrCode SetVersion(int version, int compatibility);
  // These five return the previous value.
  ErrCode SetPageMode(PdfwPageMode mode);
  ErrCode SetPageLayout(PdfwPageLayout layout);
  ErrCode SetViewerPreferences(uint32_t viewer_flags);
  ErrCode SetLinkDetection(bool on);
  ErrCode SetJbig2Method(uint32_t method);
  // Leaves the JBIG2 method alone.
  ErrCode SetCompression(PdfCompressionOptions options);
  void SetPasswords(bool on, std::string_view user, std::string_view owner);
  ErrCode SetEncryption(int key_length, uint32_t permissions);

  // Into the catalogue.
  void WriteViewerEntries(CPdfOutStream& out) const;

 private:
  int version_ = kPdfwVersion14;
  int compatibility_ = 0;
  PdfwPageMode page_mode_ = PdfwPageMode::kUnset;
  PdfwPageLayout page_layout_ = PdfwPageLayout::kUnset;
  uint32_t viewer_flags_ = 0;
  bool detects_links_ = false;
  PdfCompressionOptions compression_;
  PdfSecuritySettings security_;
};
