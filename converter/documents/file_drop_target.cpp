#include "converter/documents/file_drop_target.h"

#include <ole2.h>
#include <shellapi.h>

namespace {

constexpr FORMATETC kFileList = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
constexpr UINT kCountOfFiles = 0xFFFFFFFF;

std::vector<WString> ListPaths(HDROP drop) {
  std::vector<WString> paths(DragQueryFileW(drop, kCountOfFiles, nullptr, 0));
  for (UINT i = 0; i < paths.size(); ++i) {
    paths[i].resize(DragQueryFileW(drop, i, nullptr, 0));
    DragQueryFileW(drop, i, paths[i].data(), paths[i].size() + 1);
  }
  return paths;
}

}  // namespace

CFileDropTarget::CFileDropTarget(HWND window, Listener listener)
    : window_(window), listener_(std::move(listener)) {
  RegisterDragDrop(window, this);
}

CFileDropTarget::~CFileDropTarget() { RevokeDragDrop(window_); }

HRESULT CFileDropTarget::QueryInterface(REFIID id, void** object) {
  *object = id == IID_IUnknown || id == IID_IDropTarget ? this : nullptr;
  return *object ? S_OK : E_NOINTERFACE;
}

HRESULT CFileDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) {
  FORMATETC format = kFileList;
  offers_files_ = data->QueryGetData(&format) == S_OK;
  return DragOver(keys, at, effect);
}

HRESULT CFileDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect &= offers_files_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT CFileDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  FORMATETC format = kFileList;
  STGMEDIUM medium = {};
  *effect = DROPEFFECT_NONE;
  if (FAILED(data->GetData(&format, &medium))) return E_UNEXPECTED;
  std::vector<WString> paths = ListPaths(static_cast<HDROP>(medium.hGlobal));
  ReleaseStgMedium(&medium);
  listener_(std::move(paths));
  *effect = DROPEFFECT_COPY;
  return S_OK;
}
