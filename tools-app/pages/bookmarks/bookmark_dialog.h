#pragma once

#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/controls/pickers/color_picker.h"
#include "tools-app/pages/bookmarks/destination_editor.h"

// Edits the title, look and destination of one bookmark, or of the pattern for generated ones.
class CBookmarkDialog : public CAppDialog {
 public:
  enum class Mode { kAdd, kEdit, kGenerate };

  // OK changes `bookmark`, and marks what has changed.
  CBookmarkDialog(Mode mode, CDocumentItem& document, CBookmarkItem* bookmark);

  // After OK: whether the destination's top is to be the height of whichever page it leads to.
  bool TopFollowsPage() const { return top_follows_page_; }
  bool LeftFollowsPage() const { return left_follows_page_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  class CAppearance : public CAppDialog {
   public:
    CAppearance();
    CColorPicker color;

   protected:
    void OnInit() override;
  };

  void SetUpMode();
  void SetUpTabs();
  void Accept();

  const Mode mode_;
  CBookmarkItem& bookmark_;
  CTabStrip tabs_;
  CDestinationEditor destination_;
  CAppearance appearance_;
  bool top_follows_page_ = false;
  bool left_follows_page_ = false;
};
