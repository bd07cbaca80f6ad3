#include "tools-app/model/records/document_options.h"

#include "tools-app/model/records/settings_transfer.h"

namespace {

// The page mode setting holds, in place of "full screen", the mode that follows it.
constexpr uint32_t kModeAfterFullScreen = kPdfwThenUseOptionalContent;

void TransferGeneral(const auto& field, auto& general) {
  field(kKeyDocumentGeneralVersion, general.version);
  field(kKeyDocumentGeneralEarlierCompatible, general.earlier_compatible);
  field(kKeyDocumentGeneralPageLayout, general.page_layout);
  field(kKeyDocumentGeneralPageMode, general.page_mode);
  field(kKeyDocumentGeneralViewerHideToolbar, general.viewer_flags, kPdfwHideToolbar);
  field(kKeyDocumentGeneralViewerHideMenubar, general.viewer_flags, kPdfwHideMenubar);
  field(kKeyDocumentGeneralViewerHideWindowUI, general.viewer_flags, kPdfwHideWindowUi);
  field(kKeyDocumentGeneralViewerFitWindow, general.viewer_flags, kPdfwFitWindow);
  field(kKeyDocumentGeneralViewerCenterWindow, general.viewer_flags, kPdfwCenterWindow);
  field(kKeyDocumentGeneralViewerShowDocumentTitle, general.viewer_flags, kPdfwDisplayDocTitle);
  field(kKeyDocumentGeneralViewerTextRightToLeft, general.viewer_flags, kPdfwRightToLeft);
}

void TransferCompression(const auto& field, auto& compression) {
  field(kKeyDocumentCompressionGraphics, compression.graphics);
  field(kKeyDocumentCompressionText, compression.text);
  field(kKeyDocumentCompressionAscii, compression.ascii);
  field(kKeyDocumentCompressionColorType, compression.color_method);
  field(kKeyDocumentCompressionColorJpegQuality, compression.jpeg_quality);
  field(kKeyDocumentCompressionIndexedType, compression.indexed_method);
  field(kKeyDocumentCompressionMonochromeType, compression.monochrome_method);
  field(kKeyDocumentCompressionMonochromeJbig2Method, compression.jbig2_method);
}

void TransferOptimization(const auto& field, auto& optimization) {
  field(kKeyDocumentOptimizationFonts, optimization.fonts);
  field(kKeyDocumentOptimizationStreams, optimization.streams);
  field(kKeyDocumentOptimizationNamedDestinations, optimization.named_destinations);
  field(kKeyDocumentOptimizationFull, optimization.full);
}

void TransferSecurity(const auto& field, auto& security) {
  field(kKeyDocumentSecurityEnable, security.use);
  field(kKeyDocumentSecurityEncryptionLevel, security.key_length);
  field(kKeyDocumentSecurityUserPassword, security.user_password);
  field(kKeyDocumentSecurityOwnerPassword, security.owner_password);
  field(kKeyDocumentSecurityEnableUserPassword, security.options, kSecurityUserPassword);
  field(kKeyDocumentSecurityEnableOwnerPassword, security.options, kSecurityOwnerPassword);
  field(kKeyDocumentSecurity40AllowChanging, security.options, kSecurity40Changing);
  field(kKeyDocumentSecurity40AllowPrinting, security.options, kSecurity40Printing);
  field(kKeyDocumentSecurity40AllowCopyExtract, security.options, kSecurity40Copying);
  field(kKeyDocumentSecurity40AllowAnnotationsChanging, security.options, kSecurity40Annotations);
  field(kKeyDocumentSecurity128AllowAccessing, security.options, kSecurity128Accessibility);
  field(kKeyDocumentSecurity128AllowPrinting, security.options, kSecurity128Printing);
  field(kKeyDocumentSecurity128AllowFinePrinting, security.options, kSecurity128FinePrinting);
  field(kKeyDocumentSecurity128AllowCopyExtract, security.options, kSecurity128Copying);
  field(kKeyDocumentSecurity128AllowAssembly, security.options, kSecurity128Assembly);
  field(kKeyDocumentSecurity128AllowFormFilling, security.options, kSecurity128FormFilling);
  field(kKeyDocumentSecurity128AllowAnnotationsChanging, security.options, kSecurity128Annotations);
  field(kKeyDocumentSecurity128AllowChanging, security.options, kSecurity128Changing);
}

struct RightKey {
  WStringView key;
  uint32_t option;
};

struct RightKeyCollector {
  std::vector<RightKey>* keys;
  void operator()(WStringView, const auto&) const {}
  void operator()(WStringView key, uint32_t&, uint32_t option) const {
    if (option & ~(kSecurityUserPassword | kSecurityOwnerPassword)) keys->push_back({key, option});
  }
};

// The keys of the rights, as the security options read them.
std::vector<RightKey> RightKeys() {
  std::vector<RightKey> keys;
  CSecuritySettings unused;
  TransferSecurity(RightKeyCollector{&keys}, unused);
  return keys;
}

void TransferInfo(const auto& field, auto& info) {
  field(kKeyDocumentInfoPresent, info.present);
  field(kKeyDocumentInfoTitle, info.title);
  field(kKeyDocumentInfoSubject, info.subject);
  field(kKeyDocumentInfoAuthor, info.author);
  field(kKeyDocumentInfoKeywords, info.keywords);
  field(kKeyDocumentInfoCreator, info.creator);
  field(kKeyDocumentInfoProducer, info.producer);
}

}  // namespace

void CDocumentOptions::ReadGeneral(const CSettingsTree& settings) {
  TransferGeneral(CSettingsReader(settings), general);
  general.viewer_flags &= ~kModeAfterFullScreen;
  if (general.page_mode > PdfwPageMode::kFullScreen) {
    general.viewer_flags |= static_cast<uint32_t>(general.page_mode) & kModeAfterFullScreen;
    general.page_mode = PdfwPageMode::kFullScreen;
  }
}

void CDocumentOptions::WriteGeneral(CSettingsTree& settings) const {
  TransferGeneral(CSettingsWriter(settings), general);
  const uint32_t following = general.viewer_flags & kModeAfterFullScreen;
  if (general.page_mode == PdfwPageMode::kFullScreen && following != 0) {
    settings.SetInt(kKeyDocumentGeneralPageMode, following);
  }
}

void CDocumentOptions::ReadCompression(const CSettingsTree& settings) {
  TransferCompression(CSettingsReader(settings), compression);
}

void CDocumentOptions::WriteCompression(CSettingsTree& settings) const {
  TransferCompression(CSettingsWriter(settings), compression);
}

void CDocumentOptions::ReadOptimization(const CSettingsTree& settings) {
  TransferOptimization(CSettingsReader(settings), optimization);
}

void CDocumentOptions::WriteOptimization(CSettingsTree& settings) const {
  TransferOptimization(CSettingsWriter(settings), optimization);
}

void CDocumentOptions::ReadSecurity(const CSettingsTree& settings) {
  TransferSecurity(CSettingsReader(settings), security);
  security.key_length = security.key_length <= kWeakKeyLength ? kWeakKeyLength : kStrongKeyLength;
}

std::vector<std::pair<WStringView, WStringView>> Tool_OverriddenRights(
    const CSettingsTree& settings, const CSecuritySettings& security) {
  std::vector<std::pair<WStringView, WStringView>> found;
  if (!security.use) return found;
  const std::vector<RightKey> keys = RightKeys();
  for (const RightKey& denied : keys) {
    const uint32_t rights = Tool_SecurityPermissions(security.key_length, denied.option);
    if (!rights || (security.options & denied.option) ||
        !settings.GetEntry(denied.key).IsAssigned())
      continue;
    for (const RightKey& granting : keys) {
      const uint32_t granted = Tool_SecurityPermissions(security.key_length, granting.option);
      if ((security.options & granting.option) && (granted & rights) == rights) {
        found.emplace_back(denied.key, granting.key);
        break;
      }
    }
  }
  return found;
}

void CDocumentOptions::WriteSecurity(CSettingsTree& settings) const {
  TransferSecurity(CSettingsWriter(settings), security);
}

void CDocumentOptions::ReadInfo(const CSettingsTree& settings) {
  TransferInfo(CSettingsReader(settings), info);
}

void CDocumentOptions::WriteInfo(CSettingsTree& settings) const {
  TransferInfo(CSettingsWriter(settings), info);
}

void CDocumentOptions::ReadAll(const CSettingsTree& settings) {
  ReadGeneral(settings);
  ReadCompression(settings);
  ReadOptimization(settings);
  ReadSecurity(settings);
  ReadInfo(settings);
  ReadGraphics(settings);
}

void CDocumentOptions::WriteAll(CSettingsTree& settings) {
  ReadOptimization(settings);
  info.creator = settings.GetText(kKeyDocumentInfoCreator);
  WriteGeneral(settings);
  WriteCompression(settings);
  WriteSecurity(settings);
  WriteInfo(settings);
  WriteGraphics(settings);
}
