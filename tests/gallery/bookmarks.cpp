#include "tests/gallery/gallery.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/pages/bookmarks/bookmark_dialog.h"
#include "tools-app/pages/bookmarks/bookmarks_editor.h"
#include "tools-app/pages/hyperlinks/text_search_dialog.h"

namespace {

void ShowBookmarkDialog(CBookmarkDialog::Mode mode) {
  CDocumentItem document;
  Tool_GetPageList(document).AddNew<CPageNode>()->record.media_box = {0, 792, 612, 0};
  CBookmarkItem bookmark;
  bookmark.Reset();
  CBookmarkDialog(mode, document, &bookmark).RunModal();
}

const GalleryEntry add("bookmark-add", [] { ShowBookmarkDialog(CBookmarkDialog::Mode::kAdd); });
const GalleryEntry generate("bookmark-generate",
                            [] { ShowBookmarkDialog(CBookmarkDialog::Mode::kGenerate); });
const GalleryEntry rule("hyperlink-rule", [] { CTextSearchDialog().RunModal(); });

// The editor at its narrowest useful width, over a document with a few bookmarks.
const GalleryEntry editor("bookmarks-editor", [] {
  CGalleryHost host({260, 300});
  CSettingsTree settings;
  const auto document = std::make_shared<CDocumentItem>();
  for (int page = 0; page < 3; ++page) {
    Tool_GetPageList(*document).AddNew<CPageNode>()->record.media_box = {0, 792, 612, 0};
    auto* bookmark = Tool_GetBookmarkList(*document).AddNew<CBookmarkItem>();
    bookmark->Reset();
    bookmark->title = L"Chapter " + std::to_wstring(page + 1);
  }
  CBookmarksEditor editor(settings);
  editor.CreateChild(host);
  editor.SetDocument(document.get());
  host.Run(editor);
});

}  // namespace
