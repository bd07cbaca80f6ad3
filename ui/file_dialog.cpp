#include "ui/file_dialog.h"

#include <optional>

#include "base/text/path.h"
#include "base/text/string_util.h"
#include "ui/translation.h"

namespace {

constexpr size_t kAnswerCapacity = 32768;
constexpr int kSystemPartId = 0x45F;
constexpr int kPaneId = 100;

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

// A template in memory, with the system's part of the dialog at its left and the pane beside it.
std::vector<WORD> PaneTemplate(SIZE size) {
  std::vector<WORD> words;
  const auto add_window = [&](DWORD style, std::initializer_list<int> rest) {
    if (words.size() % 2) words.push_back(0);
    words.insert(words.end(), {LOWORD(style), HIWORD(style), 0, 0});
    words.insert(words.end(), rest.begin(), rest.end());
  };
  constexpr int kMargin = 4;
  constexpr int kByNumber = 0xFFFF;
  constexpr int kStaticClass = 0x82;
  const int height = size.cy + 2 * kMargin;
  // Two controls; no menu, class or title; an 8-point font.
  add_window(WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_SETFONT,
             {2, 0, 0, static_cast<int>(size.cx) + 2 * kMargin, height, 0, 0, 0, 8});
  words.insert(words.end(), std::begin(L"MS Shell Dlg"), std::end(L"MS Shell Dlg"));
  add_window(WS_CHILD, {0, 0, 1, height, kSystemPartId, kByNumber, kStaticClass, 0, 0});
  add_window(WS_CHILD | WS_VISIBLE,
             {kMargin, kMargin, static_cast<int>(size.cx), static_cast<int>(size.cy), kPaneId,
              kByNumber, kStaticClass, 0, 0});
  return words;
}

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

UINT_PTR CFileDialogEx::Hook(HWND hook, UINT id, WPARAM, LPARAM lparam) {
  if (id != WM_NOTIFY) return 0;
  const auto& event = *reinterpret_cast<OFNOTIFYW*>(lparam);
  if (event.hdr.code > CDN_FIRST || event.hdr.code < CDN_LAST) return 0;
  auto& self = *reinterpret_cast<CFileDialogEx*>(event.lpOFN->lCustData);
  const CWindowRef dialog = GetParent(hook);
  if (event.hdr.code == CDN_INITDONE) {
    RestorePlacement(dialog);
    Ui_TranslateWindow(dialog);
    self.OnInitDone(GetDlgItem(hook, kPaneId));
  } else if (event.hdr.code == CDN_SELCHANGE) {
    std::wstring path(kAnswerCapacity, L'\0');
    dialog.Send(CDM_GETFILEPATH, path.size(), path.data());
    self.OnSelectionChanged(path.c_str());
  } else if (event.hdr.code == CDN_TYPECHANGE) {
    self.OnTypeChanged(static_cast<int>(event.lpOFN->nFilterIndex) - 1);
  } else if (event.hdr.code == CDN_FILEOK) {
    self.OnFileOk();
  }
  return 0;
}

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
  request.nFilterIndex = options_.filter_index + 1;
  request.lpfnHook = Hook;
  request.lCustData = reinterpret_cast<LPARAM>(this);
  std::vector<WORD> pane_template = PaneTemplate(options_.pane_size);
  if (options_.pane_size.cx > 0) {
    request.Flags |= OFN_ENABLETEMPLATEHANDLE;
    request.hInstance = reinterpret_cast<HINSTANCE>(pane_template.data());
  }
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
