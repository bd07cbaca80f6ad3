#pragma once

#include <functional>

#include "tools-app/model/items/document_item.h"
#include "tools-app/pages/bookmarks/bookmark_tree.h"
#include "tools-app/pages/bookmarks/bookmarks_toolbar.h"
#include "tools-app/settings/settings_tree.h"

// The code of the editor's UiNotify record.
inline constexpr int kBookmarkSelectionChanged = -2102;

// The tree of a document's bookmarks under a row of commands. It edits the document's items; the
// tool's Save stage writes them.
class CBookmarksEditor : public CControl {
 public:
  // `on_edited` hears of every change to the bookmarks.
  explicit CBookmarksEditor(CSettingsTree& settings, std::function<void()> on_edited = {})
      : settings_(settings), on_edited_(std::move(on_edited)) {}

  // The document's bookmark list must not be changed by others until the next call.
  void SetDocument(CDocumentItem* document);
  // Null unless exactly one is selected.
  CBookmarkItem* GetSelectedBookmark();
  void Retranslate();

 protected:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnPaint(CCanvas&, const RECT&) override {}

 private:
  void UpdateButtons();
  void NoteEdit() {
    if (on_edited_) on_edited_();
  }
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnFind();
  void OnGenerate();

  CSettingsTree& settings_;
  std::function<void()> on_edited_;
  std::shared_ptr<CDocumentItem> document_;
  CBookmarksToolbar toolbar_;
  CBookmarkTree tree_;
};
