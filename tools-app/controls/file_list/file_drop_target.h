#pragma once

#include <functional>

#include "tools-app/controls/file_list/file_content.h"
// After windows.h.
#include <ole2.h>

// Takes files and folders that are dragged onto a window. Its owner decides how long it lives, and
// revokes it before that.
class CFileDropTarget final : public IDropTarget {
 public:
  // Gets the dropped files, and those of dropped folders that the user wants.
  using Receiver = std::function<void(const std::vector<std::wstring>& files)>;

  CFileDropTarget(FileContent content, Receiver receiver)
      : matcher_(content), receiver_(std::move(receiver)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override;

 private:
  std::vector<std::wstring> AskForFolder(const std::wstring& folder) const;

  const CFileMatcher matcher_;
  const Receiver receiver_;
  bool accepted_ = false;
};
