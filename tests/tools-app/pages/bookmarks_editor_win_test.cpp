#include "tools-app/pages/bookmarks/bookmarks_editor.h"

#include <gtest/gtest.h>

#include "resources/pdfkorrin3/bookmarks.h"
#include "tools-app/model/items/page_node.h"
#include "ui/draw/canvas.h"

namespace {

constexpr int kToolbarId = 0xE800;
constexpr int kCommands[] = {ID_BOOKMARK_FIND, ID_BOOKMARK_ADD, ID_BOOKMARK_EDIT,
                             ID_BOOKMARK_DELETE, ID_BOOKMARK_GENERATE};

class BookmarksEditor : public testing::Test {
 protected:
  BookmarksEditor() {
    host_.CreateWith({.bounds = {0, 0, 200, 300}, .style = WS_POPUP});
    editor_.CreateChild(host_, {0, 0, 200, 300});
    toolbar_ = editor_.Item(kToolbarId);
  }

  // Which of the commands are enabled, in the order above.
  std::vector<bool> Enabled() const {
    std::vector<bool> enabled;
    for (int command : kCommands) enabled.push_back(toolbar_.Send(TB_ISBUTTONENABLED, command));
    return enabled;
  }

  CWindow host_;
  CSettingsTree settings_;
  CBookmarksEditor editor_{settings_};
  CWindowRef toolbar_;
};

TEST_F(BookmarksEditor, ButtonsFollowTheDocumentAndTheSelection) {
  ASSERT_TRUE(toolbar_.IsOfClass(TOOLBARCLASSNAMEW));
  EXPECT_EQ(Enabled(), (std::vector{false, false, false, false, false}));

  const auto document = std::make_shared<CDocumentItem>();
  Tool_GetPageList(*document).AddNew<CPageNode>();
  for (const wchar_t* title : {L"One", L"Two"}) {
    auto* bookmark = Tool_GetBookmarkList(*document).AddNew<CBookmarkItem>();
    bookmark->Reset();
    bookmark->title = title;
  }
  editor_.SetDocument(document.get());
  EXPECT_EQ(Enabled(), (std::vector{true, true, false, false, true}));
  editor_.SetDocument(nullptr);
  EXPECT_EQ(Enabled(), (std::vector{false, false, false, false, false}));
}

TEST_F(BookmarksEditor, ButtonsWrapToTheWidthAndTipsGiveTheWholeText) {
  // Five buttons and a separator wrap onto more than one row at this width.
  const RECT toolbar = toolbar_.Bounds();
  EXPECT_EQ(toolbar.right, 200);
  EXPECT_GT(Rect_Height(toolbar), 2 * 35);
  RECT last = {};
  toolbar_.Send(TB_GETITEMRECT, toolbar_.Send(TB_BUTTONCOUNT) - 1, &last);
  EXPECT_EQ(Rect_Height(toolbar), last.bottom + 1);

  wchar_t text[80] = {};
  NMTBGETINFOTIPW tip = {.hdr = {toolbar_, kToolbarId, TBN_GETINFOTIPW},
                         .pszText = text,
                         .cchTextMax = static_cast<int>(std::size(text)),
                         .iItem = ID_BOOKMARK_GENERATE};
  editor_.Send(WM_NOTIFY, kToolbarId, &tip);
  EXPECT_STREQ(text, L"Generate...");
}

TEST_F(BookmarksEditor, FramesShowHowFarAButtonIsLive) {
  // Without a document every button is disabled; here "Generate..." is pressed, and "Add" enabled.
  toolbar_.Send(TB_SETSTATE, ID_BOOKMARK_GENERATE,
                MAKELPARAM(TBSTATE_ENABLED | TBSTATE_PRESSED, 0));
  toolbar_.Send(TB_SETSTATE, ID_BOOKMARK_ADD, MAKELPARAM(TBSTATE_ENABLED, 0));
  const RECT client = toolbar_.ClientRect();
  CCanvas canvas(Rect_Size(client));
  toolbar_.Send(WM_PRINTCLIENT, static_cast<HDC>(canvas), PRF_CLIENT);
  // The red of the middle of a button's top edge, under its outline.
  const auto outline = [&](int command) {
    RECT item = {};
    toolbar_.Send(TB_GETRECT, command, &item);
    const uint32_t pixel =
        canvas.Pixels()[item.top * canvas.Size().cx + (item.left + item.right) / 2];
    return static_cast<int>(pixel >> 16 & 0xFF);
  };
  const int face = GetRValue(GetSysColor(COLOR_BTNFACE));
  const int disabled = outline(ID_BOOKMARK_DELETE);
  const int enabled = outline(ID_BOOKMARK_ADD);
  EXPECT_EQ(outline(ID_BOOKMARK_EDIT), disabled);
  EXPECT_LT(disabled, face);
  EXPECT_LT(enabled, disabled);
  EXPECT_LT(outline(ID_BOOKMARK_GENERATE), enabled);
}

}  // namespace
