#include "pdf/writer/document/settings.h"

#include <algorithm>
#include <utility>

#include "pdf/writer/pdfw_errors.h"

namespace {

constexpr uint32_t kViewerFlagMask = 0x3FF;
constexpr uint32_t kLastJbig2Method = 2;
constexpr uint32_t kDefaultQuality = 75;
constexpr size_t kLongestPassword = 32;
constexpr uint32_t kFixedPermissions = 0xFFFFF0C0;
constexpr uint32_t kPermissionMask = 0xFFFC;

bool IsOneOf(uint32_t method, std::initializer_list<uint32_t> own_methods) {
  return method == kPdfwMethodNone || method == kPdfwMethodAutomatic ||
         method == kPdfwMethodFlate || std::ranges::count(own_methods, method) != 0;
}

}  // namespace

ErrCode CPdfWriterSettings::SetVersion(int version, int compatibility) {
  if (version < kPdfwVersion13 || version > kPdfwVersion17) return kErrWrtInvalidArgument;
  version_ = version;
  compatibility_ = compatibility;
  return kOk;
}

ErrCode CPdfWriterSettings::SetPageMode(PdfwPageMode mode) {
  if (mode > PdfwPageMode::kFullScreen) return kErrWrtInvalidArgument;
  return static_cast<ErrCode>(std::exchange(page_mode_, mode));
}

ErrCode CPdfWriterSettings::SetPageLayout(PdfwPageLayout layout) {
  if (layout > PdfwPageLayout::kTwoColumnRight) return kErrWrtInvalidArgument;
  return static_cast<ErrCode>(std::exchange(page_layout_, layout));
}

ErrCode CPdfWriterSettings::SetViewerPreferences(uint32_t viewer_flags) {
  return std::exchange(viewer_flags_, viewer_flags & kViewerFlagMask);
}

ErrCode CPdfWriterSettings::SetLinkDetection(bool on) { return std::exchange(detects_links_, on); }

ErrCode CPdfWriterSettings::SetJbig2Method(uint32_t method) {
  if (method > kLastJbig2Method) return kErrWrtInvalidArgument;
  return std::exchange(compression_.jbig2_method, method);
}

ErrCode CPdfWriterSettings::SetCompression(PdfCompressionOptions options) {
  if (options.color_method != kPdfwMethodAutomatic) {
    const uint32_t coder = options.color_method & ~kPdfwMethodFlate;
    if (coder != kPdfwMethodNone && coder != kPdfwMethodDct && coder != kPdfwMethodJpx) {
      return kErrWrtInvalidArgument;
    }
    if (coder == kPdfwMethodJpx && version_ < kPdfwVersion15) return kErrWrtVersionTooLow;
  }
  if (options.quality > 100 ||
      !IsOneOf(options.indexed_method, {kPdfwMethodRunLength, kPdfwMethodLzw}) ||
      !IsOneOf(options.mono_method,
               {kPdfwMethodRunLength, kPdfwMethodCcittG3, kPdfwMethodCcittG4, kPdfwMethodJbig2})) {
    return kErrWrtInvalidArgument;
  }
  if (options.quality == 0) options.quality = kDefaultQuality;
  options.jbig2_method = compression_.jbig2_method;
  compression_ = options;
  return kOk;
}

void CPdfWriterSettings::SetPasswords(bool on, std::string_view user, std::string_view owner) {
  if (on) {
    security_ = {.kind = PdfEncryptionKind::kRc4,
                 .permissions = kFixedPermissions,
                 .user_password = std::string(user.substr(0, kLongestPassword)),
                 .owner_password = std::string(owner.substr(0, kLongestPassword))};
  } else {
    security_ = {.key_length = security_.key_length, .permissions = security_.permissions};
  }
}

ErrCode CPdfWriterSettings::SetEncryption(int key_length, uint32_t permissions) {
  if (key_length != 40 && key_length != 128) return kErrWrtInvalidArgument;
  if (key_length == 128) version_ = std::max(version_, kPdfwVersion14);
  security_.key_length = key_length;
  security_.permissions = (permissions & kPermissionMask) | kFixedPermissions;
  return kOk;
}

void CPdfWriterSettings::WriteViewerEntries(CPdfOutStream& out) const {
  constexpr std::string_view kModes[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
  constexpr std::string_view kModesAfterFullScreen[] = {"", "UseOutlines", "UseThumbs", "UseOC"};
  constexpr std::string_view kLayouts[] = {"SinglePage", "OneColumn", "TwoColumnLeft",
                                           "TwoColumnRight"};
  constexpr std::string_view kSwitches[] = {"HideToolbar", "HideMenubar",  "HideWindowUI",
                                            "FitWindow",   "CenterWindow", "DisplayDocTitle"};
  if (page_mode_ != PdfwPageMode::kUnset) {
    out.PrintLine("/PageMode /%s", kModes[static_cast<size_t>(page_mode_)]);
  }
  if (page_layout_ != PdfwPageLayout::kUnset) {
    out.PrintLine("/PageLayout /%s", kLayouts[static_cast<size_t>(page_layout_)]);
  }
  if (viewer_flags_ == 0) return;
  out.WriteLine("/ViewerPreferences <<");
  for (size_t bit = 0; bit < std::size(kSwitches); ++bit) {
    if (viewer_flags_ >> bit & 1) out.PrintLine("/%s true", kSwitches[bit]);
  }
  if (viewer_flags_ & kPdfwRightToLeft) out.WriteLine("/Direction /R2L");
  if (const uint32_t mode = viewer_flags_ / kPdfwThenUseOutlines) {
    out.PrintLine("/NonFullScreenPageMode /%s", kModesAfterFullScreen[mode]);
  }
  out.WriteLine(">>");
}
