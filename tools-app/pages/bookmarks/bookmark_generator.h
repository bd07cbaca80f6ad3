#pragma once

#include "tools-app/model/items/bookmark_item.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/tools/stage_listener.h"

// Makes one bookmark a page from `pattern`, whose title may hold macros. A page whose title comes
// out empty is passed over, and a cancel leaves those made so far. With `top_follows_page` each
// bookmark leads to the top of its own page as shown, and with `left_follows_page` to its left;
// what does not follow stays as the pattern gives it.
std::vector<ItemPtr> Ui_GenerateBookmarks(CDocumentItem& document, const CBookmarkItem& pattern,
                                          bool top_follows_page, CStageListener& listener,
                                          bool left_follows_page = false);
