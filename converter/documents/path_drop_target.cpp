#include "converter/documents/path_drop_target.h"

#include <ole2.h>

#include "ui/dropped_paths.h"

CPathDropTarget::CPathDropTarget(HWND window, Listener listener)
    : window_(window), listener_(std::move(listener)) {
  RegisterDragDrop(window, this);
}

CPathDropTarget::~CPathDropTarget() { RevokeDragDrop(window_); }

HRESULT CPathDropTarget::QueryInterface(REFIID id, void** object) {
  *object = id == IID_IUnknown || id == IID_IDropTarget ? this : nullptr;
  return *object ? S_OK : E_NOINTERFACE;
}

HRESULT CPathDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) {
  offers_files_ = !Ui_ReadDroppedPaths(data).empty();
  return DragOver(keys, at, effect);
}

HRESULT CPathDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect &= offers_files_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT CPathDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  std::vector<WString> paths = Ui_ReadDroppedPaths(data);
  *effect = paths.empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
  if (paths.empty()) return E_UNEXPECTED;
  listener_(std::move(paths));
  return S_OK;
}
