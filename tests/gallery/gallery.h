#pragma once

#include <functional>
#include <string>

#include "ui/window.h"

// Shows one control, panel or dialog, to be looked at:  scripts/screenshot NAME picture.png
//   const GalleryEntry entry("name", [] { CMyDialog().RunModal(); });
struct GalleryEntry {
  GalleryEntry(const std::string& name, std::function<void()> show);
};

// A top-level window for an entry's child windows.
class CGalleryHost : public CWindow {
 public:
  explicit CGalleryHost(SIZE client = {680, 440});
  // Gives `content`, if any, the whole client area, and returns when the window is closed.
  void Run(CWindowRef content = {});

 protected:
  void OnSize(SIZE) override { content_.SetBounds(ClientRect()); }
  void OnDestroy() override { PostQuitMessage(0); }
  MessageResult OnMessage(const WindowMessage& message) override;

 private:
  CWindowRef content_;
};
