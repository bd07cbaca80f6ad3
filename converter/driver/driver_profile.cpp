#include "converter/driver/driver_profile.h"

#include "base/text/path.h"

// A name and its default. The driver reads the names as they are, odd spellings included.
struct DriverValue {
  constexpr DriverValue(const wchar_t* key, int32_t fallback) : name(key), number(fallback) {}
  constexpr DriverValue(const wchar_t* key, WStringView fallback) : name(key), text(fallback) {}

  const wchar_t* name;
  int32_t number = 0;
  std::optional<WStringView> text;
};

namespace {

constexpr uint32_t kSaveToFile = 2;
constexpr uint32_t kWhenExistsForFurtherJobs = 3;

constexpr wchar_t kUseSameFolder[] = L"Save.UseSameFolder";
constexpr wchar_t kWhenExists[] = L"Save.WhenExists";
constexpr wchar_t kRunApplication[] = L"Save.App.Run";
constexpr wchar_t kSign[] = L"Security.Digisig.Enable";

constexpr DriverValue kBeforeFonts[] = {
    {L"Paper.Nup", 1},
    {L"Paper.NupOrder", 0},

    {L"General.PDFSpec", 4},
    {L"General.PageLayout", 0},
    {L"General.PageMode", 0},
    {L"General.VP.HideToolbars", 0},
    {L"General.VP.HideMenubar", 0},
    {L"General.VP.HideUI", 0},
    {L"General.VP.ShowTitle", 0},
    {L"General.VP.Fit", 0},
    {L"General.VP.Center", 0},
    {L"General.VP.FSPageMode", 0},

    {L"Compression.Graphics", 1},
    {L"Compression.Text", 1},
    {L"Compression.ASCII", 0},
    {L"Compression.Color.Method", 1},
    {L"Compression.Color.JPEGQuality", 75},
    {L"Compression.Indexed.Method", 1},
    {L"Compression.Mono.Method", 1},

    {L"Downsample.Color.Use", 0},
    {L"Downsample.Color.DPI", 96},
    {L"Downsample.Color.Method", 2},
    {L"Downsample.Indexed.Use", 0},
    {L"Downsample.Indexed.DPI", 96},
    {L"Downsample.Indexed.Method", 2},
    {L"Downsample.Mono.Use", 0},
    {L"Downsample.Mono.DPI", 96},
    {L"Downsample.Mono.Method", 2},
    {L"Convert.Color.To", 0},
    {L"Convert.Color.Dither", 1},
    {L"Convert.Indexed.To", 0},
    {L"Convert.Indexed.Dither", 1},
    {L"Convert.Drawing.To", 0},
    {L"Convert.Drawing.Threshold", 128},
};

constexpr DriverValue kAlwaysEmbedded[] = {
    {L"Fonts.Embedd.Always", L""},
};

constexpr DriverValue kNeverEmbedded[] = {
    {L"Fonts.Embedd.Never",
     L"Arial;Courier;Courier New;Helvetica;Symbol;Times;Times New Roman;ZapfDingbats"},
};

constexpr DriverValue kAfterFonts[] = {
    {L"Fonts.Embedd.All", 0},
    {L"Fonts.Embedd.Protected", 1},

    {L"Watermarks.Print", 0},

    {L"Security.Use", 0},
    {L"Security.Level", 128},
    {L"Security.UserPwd", L""},
    {L"Security.OwnerPwd", L""},
    {L"Security.40.AllowPrinting", 0},
    {L"Security.40.AllowChanging", 0},
    {L"Security.40.AllowCopying", 0},
    {L"Security.40.AllowComments", 0},
    {L"Security.128.ContentAccess", 0},
    {L"Security.128.AllowCopying", 0},
    {L"Security.128.Changes", 0},
    {L"Security.128.Printing", 0},

    {L"Links.Analize", 1},
    {L"Links.Border.Type", 0},
    {L"Links.Border.Style", 0},
    {L"Links.Border.Width", 10},
    {L"Links.Border.Color", 0},
    {L"Links.Files.Analize", 0},
    {L"Links.Files.Check", 0},

    {L"Bookmarks.Print", 0},
    {L"Bookmarks.Multiline", 1},
    {L"Bookmarks.MatchLevel", 0},

    {L"Info.Use", 1},
    {L"Info.Title", L""},
    {L"Info.Subject", L""},
    {L"Info.Author", L""},
    {L"Info.Keywords", L""},
    {L"Info.Creator", L""},

    {L"Email.Type", 0},
    {L"Email.ZIP", 0},
    {L"Email.From", L""},
    {L"Email.To", L""},
    {L"Email.CC", L""},
    {L"Email.Subject", L""},
    {L"Email.Content", L""},
    {L"Email.SMTP.Address", L"127.0.0.1"},
    {L"Email.SMTP.Port", 25},
    {L"Email.SMTP.RequiresAuthentication", 0},
    {L"Email.SMTP.UserName", L""},
    {L"Email.SMTP.Password", L""},
    {L"Email.STMP.UseSSL", 0},

    {L"Optimization.BlendMode", 4},
    {L"Optimization.DeTessellation", 1},
    {L"Optimization.NoTransparency", 0},
    {L"Optimization.NoMaskedImages", 0},
    {L"Optimization.OptimizeImages", 1},
    {L"Optimization.SwapToDisk", 1},

    {kSign, 0},
    {L"Security.Digisig.PFXFile", L""},
    {L"Security.Digisig.PFXPassword", L""},
    {L"Security.Digisig.Reason", L""},
    {L"Security.Digisig.Location", L""},
    {L"Security.Digisig.ContactInfo", L""},
    {L"Security.Digisig.Image", L""},
    {L"Security.Digisig.Flags", 768},
    {L"Security.Digisig.Page", -1},
    {L"Security.Digisig.Left", 254},
    {L"Security.Digisig.Top", 254},
    {L"Security.Digisig.Width", 508},
    {L"Security.Digisig.Height", 168},
};

constexpr DriverValue kOverlay[] = {
    {L"Overlay.Enable", 0},     {L"Overlay.File", L""}, {L"Overlay.Password", L""},
    {L"Overlay.Foreground", 0}, {L"Overlay.HAlign", 1}, {L"Overlay.VAlign", 1},
    {L"Overlay.Repeat", 2},     {L"Overlay.Fit", 0},    {L"Overlay.KeepAspect", 0},
};

}  // namespace

std::pair<WString, WString> ResultViewer::CommandFor(const WString& result) const {
  if (!application) return {result, {}};
  return {*application, parameters + (parameters.empty() ? L"\"" : L" \"") + result + L'"'};
}

void CDriverProfile::WriteJob(const CRegistryKey& job, WStringView document,
                              bool further_job) const {
  WriteSaveOptions(job, document, further_job);
  Copy(job, kBeforeFonts);
  if (IsOn(L"Fonts.Embedd.Use_Always", false)) Copy(job, kAlwaysEmbedded);
  if (IsOn(L"Fonts.Embedd.Use_Never", true)) Copy(job, kNeverEmbedded);
  Copy(job, kAfterFonts);
  if (!IsOn(kSign, false)) Copy(job, kOverlay);
}

void CDriverProfile::WriteSaveOptions(const CRegistryKey& job, WStringView document,
                                      bool further_job) const {
  static constexpr DriverValue kOptions[] = {
      {L"Save.ShowSaveDialog", 0},
      {kUseSameFolder, 1},
      {kWhenExists, 0},
      {L"Save.AutoNumber.Start", 1},
      {L"Save.AutoNumber.Digits", 3},
  };
  job.WriteNumber(L"Save.Type", kSaveToFile);
  Copy(job, kOptions);
  if (further_job) job.WriteNumber(kWhenExists, kWhenExistsForFurtherJobs);

  const WString folder = IsOn(kUseSameFolder, true) ? WString(Path_Folder(document))
                                                    : key_.ReadText(L"Save.Folder").value_or(L"");
  job.WriteText(L"Save.FullFileName",
                Path_Join(folder, key_.ReadText(L"Save.FileName").value_or(L"%[DocName]")));
  // The converter opens the result itself.
  job.WriteNumber(kRunApplication, false);
}

std::optional<ResultViewer> CDriverProfile::GetViewer() const {
  // The value is either a switch or the path of an application.
  const std::optional<WString> application = key_.ReadText(kRunApplication);
  if (!application && !IsOn(kRunApplication, false)) return std::nullopt;
  return ResultViewer{application, key_.ReadText(L"Save.App.Params").value_or(L"")};
}

void CDriverProfile::Copy(const CRegistryKey& job, std::span<const DriverValue> values) const {
  for (const DriverValue& value : values) {
    if (value.text) {
      job.WriteText(value.name, key_.ReadText(value.name).value_or(WString(*value.text)));
    } else {
      job.WriteNumber(value.name, key_.ReadNumber(value.name).value_or(value.number));
    }
  }
}

bool CDriverProfile::IsOn(const wchar_t* name, bool by_default) const {
  return key_.ReadNumber(name).value_or(by_default) != 0;
}
