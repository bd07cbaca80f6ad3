#pragma once

#include "ui/window_ref.h"
// After windows.h.
#include <commdlg.h>

struct FileFilter {
  std::wstring name;      // English or translated
  std::wstring patterns;  // "*.pfx;*.p12"
};

// The system's open or save dialog, translated and placed where the first one opened.
class CFileDialogEx {
 public:
  struct Options {
    bool save = false;
    std::wstring folder;
    std::wstring file_name;
    std::wstring default_extension;
    DWORD flags = 0;  // OFN_ALLOWMULTISELECT, OFN_OVERWRITEPROMPT, ...
    std::vector<FileFilter> filters;
    int filter_index = 0;
    // In dialog units. A pane of this size is added at the right, for OnInitDone to fill.
    SIZE pane_size = {};
  };

  explicit CFileDialogEx(Options options) : options_(std::move(options)) {}
  virtual ~CFileDialogEx() = default;

  // Whether the user chose something.
  bool DoModal(HWND owner = GetActiveWindow());
  // Full paths.
  const std::vector<std::wstring>& Paths() const { return paths_; }
  std::wstring Path() const { return paths_.empty() ? L"" : paths_.front(); }
  // With its backslash.
  std::wstring Folder() const;

  // "PDF Files (*.pdf)" for "report.pdf".
  static FileFilter FilterFor(std::wstring_view file_name);
  // The dialog's answer is one path, or a folder and names, ended by an empty text.
  static std::vector<std::wstring> SplitAnswer(const wchar_t* answer);

 protected:
  virtual void OnInitDone(CWindowRef /*pane*/) {}
  virtual void OnSelectionChanged(const std::wstring& /*path*/) {}
  virtual void OnTypeChanged(int /*filter_index*/) {}
  // The user has accepted; the pane still exists.
  virtual void OnFileOk() {}

 private:
  static UINT_PTR CALLBACK Hook(HWND hook, UINT id, WPARAM wparam, LPARAM lparam);

  Options options_;
  std::vector<std::wstring> paths_;
};

// Asks for another name for `path`, of the same type. Empty when the user cancels.
std::wstring Ui_AskSaveAs(std::wstring_view path, HWND owner = GetActiveWindow());
