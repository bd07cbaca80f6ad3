#include "imaging/dialogs/iqv_dialogs.h"

#include <algorithm>

#include "base/text/path.h"
#include "base/text/string_util.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/dialogs/iqv_options_pane.h"
#include "imaging/dialogs/preview_pane.h"
#include "ui/file_dialog.h"
#include "ui/translation.h"

namespace {

constexpr wchar_t kPreviewValue[] = L"IQV_OD_Preview";
constexpr wchar_t kFormatValue[] = L"IQV_SD_Format";
constexpr SIZE kPreviewPaneSize = {130, 150};
constexpr SIZE kOptionsPaneSize = {170, 150};

DWORD ReadState(const WString& key, const wchar_t* name, DWORD value) {
  DWORD size = sizeof(value);
  DWORD stored = 0;
  const bool found = !key.empty() && RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name,
                                                  RRF_RT_REG_DWORD, nullptr, &stored, &size) == 0;
  return found ? stored : value;
}

void WriteState(const WString& key, const wchar_t* name, DWORD value) {
  if (key.empty()) return;
  RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name, REG_DWORD, &value, sizeof(value));
}

struct Format {
  uint32_t id = 0;
  FileFilter filter;
};

// The formats that have all of these flags.
std::vector<Format> ListFormats(uint32_t needed) {
  std::vector<Format> formats;
  for (int32_t i = 0; i < IQV_GetCodecCount(); ++i) {
    uint32_t flags = 0;
    IQV_GetCodecFlags(i, &flags);
    if ((flags & needed) != needed) continue;
    const WString patterns(IQV_GetCodecFilter(i));
    formats.push_back({0, {Str_Format(L"%s (%s)", IQV_GetCodecName(i), patterns), patterns}});
    IQV_GetCodecFormatId(i, &formats.back().id);
  }
  return formats;
}

std::vector<FileFilter> FiltersOf(const std::vector<Format>& formats) {
  std::vector<FileFilter> filters;
  for (const Format& format : formats) filters.push_back(format.filter);
  return filters;
}

bool HasExtensionOf(WStringView path, const Format& format) {
  const WString own = L"*." + Str_FileExtension(path);
  return std::ranges::any_of(Str_Split(format.filter.patterns, L";"),
                             [&](WStringView pattern) { return Str_EqualsNoCase(pattern, own); });
}

class COpenImageDialog : public CFileDialogEx {
 public:
  COpenImageDialog(Options options, bool preview)
      : CFileDialogEx(std::move(options)), pane_(preview) {}

  bool IsPreviewEnabled() const { return pane_.IsPreviewEnabled(); }

 protected:
  void OnInitDone(CWindowRef pane) override { pane_.CreateInPlaceOf(pane); }
  void OnSelectionChanged(const std::wstring& path) override { pane_.ShowFile(path); }

 private:
  CImagePreviewPane pane_;
};

class CSaveImageDialog : public CFileDialogEx {
 public:
  CSaveImageDialog(Options options, std::span<const Format> formats, CImagePage* page)
      : CFileDialogEx(options), formats_(formats), index_(options.filter_index), page_(page) {}

  const Format& Chosen() const { return formats_[index_]; }

 protected:
  void OnInitDone(CWindowRef pane) override {
    pane_.CreateInPlaceOf(pane);
    OnTypeChanged(index_);
  }
  void OnTypeChanged(int index) override {
    index_ = std::clamp<int>(index, 0, formats_.size() - 1);
    pane_.ShowFormat(Chosen().id, page_);
  }
  void OnFileOk() override { pane_.CopyValuesTo(page_); }

 private:
  std::span<const Format> formats_;
  int index_;
  CImagePage* page_;
  CFormatOptionsPane pane_;
};

}  // namespace

std::vector<WString> IQV_RunOpenDialog(HWND owner, const ImgOpenDialog& request) {
  std::vector<FileFilter> filters = FiltersOf(ListFormats(0));
  WString all;
  for (const FileFilter& filter : filters) all += (all.empty() ? L"" : L";") + filter.patterns;
  filters.insert(filters.begin(), {L"All Supported Images", all});
  filters.push_back({L"All Files (*.*)", L"*.*"});

  COpenImageDialog dialog(
      {.folder = request.folder,
       .flags = static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY |
                                   (request.multiple ? OFN_ALLOWMULTISELECT : 0)),
       .filters = filters,
       .pane_size = kPreviewPaneSize},
      ReadState(request.registry_key, kPreviewValue, TRUE));
  dialog.DoModal(owner);
  WriteState(request.registry_key, kPreviewValue, dialog.IsPreviewEnabled());
  return dialog.Paths();
}

WString IQV_RunSaveDialog(HWND owner, const ImgSaveDialog& request) {
  const std::vector<Format> formats =
      ListFormats(kCodecWrites | (request.multi_page ? kCodecMultiPage : 0));
  if (!request.page || formats.empty()) return {};
  int32_t wanted = static_cast<int32_t>(ReadState(request.registry_key, kFormatValue, 0));
  IQV_GetPageInt(request.page, kPropFormat, &wanted);
  const auto first = std::ranges::find(formats, static_cast<uint32_t>(wanted), &Format::id);

  // The name goes in without its extension, which follows from the format.
  CSaveImageDialog dialog(
      {.save = true,
       .folder = request.folder,
       .file_name = WString(Path_Stem(request.file_name)),
       .flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
       .filters = FiltersOf(formats),
       .filter_index = first == formats.end() ? 0 : static_cast<int>(first - formats.begin()),
       .pane_size = kOptionsPaneSize},
      formats, request.page);
  if (!dialog.DoModal(owner)) return {};

  const Format& format = dialog.Chosen();
  WriteState(request.registry_key, kFormatValue, format.id);
  if (HasExtensionOf(dialog.Path(), format)) return dialog.Path();
  return dialog.Path() + L"." + Str_FileExtension(Str_Split(format.filter.patterns, L";").front());
}
