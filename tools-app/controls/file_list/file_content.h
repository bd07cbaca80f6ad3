#pragma once

#include "ui/file_dialog.h"

// What a list of files holds.
enum class FileContent { kAny = 0, kText = 1, kImages = 2, kDocuments = 3 };

std::vector<FileFilter> Ui_GetFileFilters(FileContent content);

// The files that suit a content, judged by their names.
class CFileMatcher {
 public:
  explicit CFileMatcher(FileContent content);

  bool Matches(std::wstring_view path) const;
  // Full paths. No folder is entered twice, wherever junctions lead.
  std::vector<std::wstring> ListFolder(const std::wstring& folder, bool subfolders) const;

 private:
  std::vector<std::wstring> patterns_;
};
