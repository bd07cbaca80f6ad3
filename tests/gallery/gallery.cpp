#include "tests/gallery/gallery.h"
// After windows.h.
#include <ole2.h>

#include <cstdio>
#include <map>

#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/message_loop.h"

namespace {

std::map<std::string, std::function<void()>>& Entries() {
  static std::map<std::string, std::function<void()>> entries;
  return entries;
}

}  // namespace

GalleryEntry::GalleryEntry(const std::string& name, std::function<void()> show) {
  Entries()[name] = std::move(show);
}

CGalleryHost::CGalleryHost(SIZE client) {
  RECT bounds = Rect_At(60, 60, client.cx, client.cy);
  AdjustWindowRect(&bounds, WS_OVERLAPPEDWINDOW, FALSE);
  CreateWith(
      {.bounds = bounds, .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, .text = L"Gallery"});
}

void CGalleryHost::Run(CWindowRef content) {
  content_ = content;
  content.SetBounds(ClientRect());
  content.Show();
  ShowWindow(window_, SW_SHOWNORMAL);
  Ui_RunMessageLoop();
}

MessageResult CGalleryHost::OnMessage(const WindowMessage& message) {
  if (message.id != WM_ERASEBKGND) return CWindow::OnMessage(message);
  Ui_FillRectangle(reinterpret_cast<HDC>(message.wparam), ClientRect(), Ui_FaceColor());
  return TRUE;
}

int main(int count, char** arguments) {
  const auto entry = Entries().find(count > 1 ? arguments[1] : "");
  if (entry == Entries().end()) {
    for (const auto& [name, show] : Entries()) std::puts(name.c_str());
    return count > 1;
  }
  OleInitialize(nullptr);
  InitCommonControls();
  entry->second();
  OleUninitialize();
}
