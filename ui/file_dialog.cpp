#include "ui/file_dialog.h"

#include <optional>

#include "base/text/path.h"
#include "base/text/string_util.h"
#include "ui/translation.h"

namespace {

constexpr size_t kAnswerCapacity = 32768;

void RestorePlacement(CWindowRef dialog) {
  static std::optional<RECT> first;
  if (first) {
    const SIZE size = Rect_Size(dialog.ScreenRect());
    dialog.SetBounds(Rect_At(first->left, first->top, size.cx, size.cy));
  } else {
    dialog.Center();
    first = dialog.ScreenRect();
  }
}

UINT_PTR CALLBACK Hook(HWND hook, UINT id, WPARAM, LPARAM lparam) {
  if (id == WM_NOTIFY && reinterpret_cast<NMHDR*>(lparam)->code == CDN_INITDONE) {
    RestorePlacement(GetParent(hook));
    Ui_TranslateWindow(GetParent(hook));
  }
  return 0;
}

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool CFileDialogEx::DoModal(HWND owner) {
  std::wstring filters;
  for (const FileFilter& filter : options_.filters) {
    filters += Ui_Translate(filter.name) + L'\0' + filter.patterns + L'\0';
  }
  std::wstring answer = options_.file_name;
  answer.resize(kAnswerCapacity);

  OPENFILENAMEW request = {sizeof(request), owner};
  request.lpstrFilter = OrNull(filters);
  request.lpstrFile = answer.data();
  request.nMaxFile = kAnswerCapacity;
  request.lpstrInitialDir = OrNull(options_.folder);
  request.lpstrDefExt = OrNull(options_.default_extension);
  request.Flags =
      options_.flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  request.lpfnHook = Hook;
  if (!(options_.save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request))) return false;

  paths_ = options_.flags & OFN_ALLOWMULTISELECT ? SplitAnswer(answer.c_str())
                                                 : std::vector<std::wstring>{answer.c_str()};
  return !paths_.empty();
}

std::wstring CFileDialogEx::Folder() const { return std::wstring(Path_Folder(Path())); }

FileFilter CFileDialogEx::FilterFor(std::wstring_view file_name) {
  const std::wstring extension = Str_ToLower(Str_FileExtension(file_name));
  return {Str_ToUpper(extension) + Ui_Translate(L" Files (*.") + extension + L")",
          L"*." + extension};
}

std::vector<std::wstring> CFileDialogEx::SplitAnswer(const wchar_t* answer) {
  const std::wstring_view first = answer;
  std::vector<std::wstring> paths;
  if (first.empty()) return paths;
  for (const wchar_t* name = answer + first.size() + 1; *name; name += wcslen(name) + 1) {
    paths.push_back(Path_Join(first, name));
  }
  if (paths.empty()) paths.emplace_back(first);
  return paths;
}

std::wstring Ui_AskSaveAs(std::wstring_view path, HWND owner) {
  CFileDialogEx dialog({.save = true,
                        .folder = std::wstring(Path_Folder(path)),
                        .file_name = std::wstring(Path_FileName(path)),
                        .default_extension = Str_FileExtension(path),
                        .flags = OFN_OVERWRITEPROMPT,
                        .filters = {CFileDialogEx::FilterFor(path)}});
  dialog.DoModal(owner);
  return dialog.Path();
}
