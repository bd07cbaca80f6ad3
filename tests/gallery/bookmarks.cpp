#include "tests/gallery/gallery.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/pages/bookmarks/bookmark_dialog.h"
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

}  // namespace
