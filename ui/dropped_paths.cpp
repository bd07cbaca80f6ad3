#include "ui/dropped_paths.h"

#include "base/scope_exit.h"
#include "base/win/windows.h"

// After windows.h.
#include <ole2.h>
#include <shellapi.h>

constexpr UINT kCountOfFiles = 0xFFFFFFFF;

std::vector<std::wstring> Ui_ReadDroppedPaths(IDataObject* data) {
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (!data || FAILED(data->GetData(&format, &medium))) return {};
  const CScopeExit release([&] { ReleaseStgMedium(&medium); });

  const auto drop = static_cast<HDROP>(medium.hGlobal);
  std::vector<std::wstring> paths(DragQueryFileW(drop, kCountOfFiles, nullptr, 0));
  for (UINT i = 0; i < paths.size(); ++i) {
    paths[i].resize(DragQueryFileW(drop, i, nullptr, 0));
    DragQueryFileW(drop, i, paths[i].data(), static_cast<UINT>(paths[i].size() + 1));
  }
  return paths;
}
