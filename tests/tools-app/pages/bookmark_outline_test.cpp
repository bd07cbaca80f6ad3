#include "tools-app/pages/bookmarks/bookmark_outline.h"

#include <algorithm>

#include "tests/support/test_util.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/pages/bookmarks/bookmark_generator.h"
#include "tools-app/pages/bookmarks/destination_view.h"
#include "tools-app/pages/hyperlinks/text_search_dialog.h"

namespace {

// Starts with the rows a, b, (c, d below b) and e.
class BookmarkOutline : public testing::Test {
 protected:
  BookmarkOutline() {
    for (const WChar* title : {L"a", L"b", L"e"}) list_.AddNew<CBookmarkItem>()->title = title;
    for (const WChar* title : {L"c", L"d"})
      list_[1]->GetChildList().AddNew<CBookmarkItem>()->title = title;
    outline_.SetItems(&list_);
    outline_.SetExpanded(1, true);
  }

  // Each row as its level and its title, with "*" when it is selected.
  WString Shape() const {
    WString shape;
    for (const auto& [bookmark, level] : outline_.Rows()) {
      shape += std::to_wstring(level) + bookmark->title +
               (bookmark->HasState(kStateSelected) ? L"*" : L"");
    }
    return shape;
  }

  CItemArray list_;
  CBookmarkOutline outline_;
};

TEST_F(BookmarkOutline, SelectionKeepsToSiblings) {
  outline_.ClickRow(0);
  outline_.ClickRow(4, false, true);
  EXPECT_EQ(Shape(), L"0a*0b*1c1d0e*");
  outline_.ClickRow(2, true);
  EXPECT_EQ(Shape(), L"0a0b1c*1d0e");
  outline_.SetExpanded(1, false);
  outline_.SetExpanded(1, true);
  EXPECT_EQ(Shape(), L"0a0b1c1d0e");
}

TEST_F(BookmarkOutline, DeletionSelectsWhatTakesThePlace) {
  outline_.ClickRow(2);
  outline_.DeleteSelected();
  EXPECT_EQ(Shape(), L"0a0b1d*0e");
}

TEST_F(BookmarkOutline, Drops) {
  outline_.ClickRow(1);
  EXPECT_FALSE(outline_.CanDrop({3, true}));
  outline_.Drop({4, true});
  EXPECT_EQ(Shape(), L"0a0e1b*2c2d");
  outline_.Drop({0, false});
  EXPECT_EQ(Shape(), L"0a0b*1c1d0e");
  outline_.ClickRow(2);
  outline_.Drop({BookmarkDropTarget::kTopBand});
  EXPECT_EQ(Shape(), L"0c*1a1b2d1e");
}

TEST_F(BookmarkOutline, FindEntersFoldedBranchesAndDoesNotWrap) {
  list_[1]->GetChild(1)->As<CBookmarkItem>()->title = L"x,Y";
  outline_.SetExpanded(1, false);
  CBookmarkItem* hit = outline_.Find(L"*,y*", nullptr);
  outline_.SelectItem(hit);
  EXPECT_EQ(Shape(), L"0a0b1c1x,Y*0e");
  EXPECT_EQ(outline_.Find(L"*,y*", hit), nullptr);
}

TEST(BookmarkGeneration, EachPageGetsItsOwnTitleAndTop) {
  CDocumentItem document;
  for (const double height : {100, 200}) {
    Tool_GetPageList(document).AddNew<CPageNode>()->record.media_box = {0, height, 50, 0};
  }
  // A page cropped by another program, whose boxes do not start at 0 0.
  Tool_GetPageList(document).AddNew<CPageNode>()->record = {
      0, {120, 330, 480, 60}, {100, 350, 500, 50}};
  CBookmarkItem pattern;
  pattern.title = L"<PAGE>/<PAGES>";
  CStageListener listener;
  const auto bookmarks = Ui_GenerateBookmarks(document, pattern, true, listener);
  ASSERT_EQ(bookmarks.size(), 3u);
  EXPECT_EQ(bookmarks[1]->As<CBookmarkItem>()->title, L"2/3");
  EXPECT_EQ(bookmarks[1]->As<CBookmarkItem>()->destination.coordinates[kViewTop], 200);
  EXPECT_EQ(bookmarks[2]->As<CBookmarkItem>()->destination.coordinates[kViewTop], 330);
}

// Where a point of the page lies on the page as it is shown: from its left, and from its top.
std::pair<double, double> Shown(const PageExtent& page, double x, double y) {
  switch (page.rotation) {
    case 90:
      return {y - page.bottom, x - page.left};
    case 180:
      return {page.right - x, y - page.bottom};
    case 270:
      return {page.top - y, page.right - x};
    default:
      return {x - page.left, page.top - y};
  }
}

// The point of the page that is shown at its top left corner, in the page's coordinates.
std::pair<double, double> Corner(const PageExtent& page) {
  const double x = page.rotation == 0 || page.rotation == 90 ? page.left : page.right;
  const double y = page.rotation == 0 || page.rotation == 270 ? page.top : page.bottom;
  EXPECT_EQ(Shown(page, x, y), std::pair(0.0, 0.0));
  return {x, y};
}

// Each view that names a top, on a page turned each way whose boxes do not start at 0 0, read as a
// viewer that knows nothing of this program reads it: the coordinates against the page's boxes. The
// left follows the page too where asked, as for "Actual Size".
TEST(BookmarkGeneration, TheTopIsTheTopOfThePageAsShown) {
  struct View {
    OutlineDestKind kind;
    uint32_t flags;
    OutlineDestKind sideways;  // what it becomes on a page turned a quarter
  };
  using enum OutlineDestKind;
  const View views[] = {{kXyz, kOutlineLeftUnset | kOutlineZoomUnset, kXyz},
                        {kTopOnly, 0, kXyz},
                        {kXyz, 0, kXyz},
                        {kFitH, 0, kFitV},
                        {kFitBH, 0, kFitBV}};
  for (const auto& [rotation, left_follows] :
       std::initializer_list<std::pair<int32_t, bool>>{{0, false},
                                                       {90, false},
                                                       {180, false},
                                                       {270, false},
                                                       {-90, false},
                                                       {0, true},
                                                       {90, true},
                                                       {180, true},
                                                       {270, true}}) {
    for (const View& view : views) {
      SCOPED_TRACE(testing::Message()
                   << rotation << " " << static_cast<int>(view.kind) << " " << left_follows);
      CDocumentItem document;
      Tool_GetPageList(document).AddNew<CPageNode>()->record = {
          rotation, {120, 330, 480, 60}, {100, 350, 500, 50}};
      CBookmarkItem pattern;
      pattern.title = L"<PAGE>";
      pattern.destination.type = static_cast<int32_t>(view.kind);
      pattern.destination.flags = view.flags;
      pattern.destination.coordinates = {7, 7, 7, 7};
      CStageListener listener;
      const auto bookmarks = Ui_GenerateBookmarks(document, pattern, true, listener, left_follows);
      ASSERT_EQ(bookmarks.size(), 1u);
      const BookmarkDestination& made = bookmarks[0]->As<CBookmarkItem>()->destination;
      const PageExtent page = *Ui_GetPageExtent(&document, 0);
      const auto [x, y] = std::pair(made.coordinates[kViewLeft], made.coordinates[kViewTop]);
      const bool sideways = page.rotation % 180 != 0;
      const auto kind = static_cast<OutlineDestKind>(made.type);
      // A view that names both keeps the unturned page's coordinates, as the dialog shows them:
      // its top is the shown corner's, and its left is too where it follows, else as given.
      if (view.kind == kXyz && !(view.flags & kOutlineLeftUnset)) {
        EXPECT_EQ(kind, kXyz);
        EXPECT_EQ(made.flags, 0u);
        EXPECT_EQ(std::pair(x, y),
                  std::pair(left_follows ? Corner(page).first : 7, Corner(page).second));
        continue;
      }
      EXPECT_EQ(kind, sideways ? view.sideways : view.kind);
      // The coordinate that runs down the page as shown is given, and is its top.
      EXPECT_FALSE(made.flags & (sideways ? kOutlineLeftUnset : kOutlineTopUnset));
      EXPECT_EQ(Shown(page, sideways ? x : page.left, sideways ? page.top : y).second, 0);
    }
  }
}

// The destination without the coordinates that its view does not read.
BookmarkDestination WhatIsRead(BookmarkDestination destination) {
  using enum OutlineDestKind;
  const auto kind = static_cast<OutlineDestKind>(destination.type);
  auto& coordinates = destination.coordinates;
  if (kind == kFitV || kind == kFitBV || (destination.flags & kOutlineTopUnset))
    coordinates[kViewTop] = 0;
  if (kind == kFitH || kind == kFitBH || (destination.flags & kOutlineLeftUnset))
    coordinates[kViewLeft] = 0;
  coordinates[kViewRight] = coordinates[kViewBottom] = 0;
  return destination;
}

// A bookmark added through the dialog leads where one generated from the same choice leads. What
// the user typed is written as typed, in the coordinates the dialog shows; what the user left as
// the dialog preset it follows the page: "Actual Size" and the corner that "Custom" starts from,
// both, lead to the top left corner of the page as it is shown.
TEST(BookmarkGeneration, TheDialogLeadsWhereAGeneratedBookmarkLeads) {
  struct Choice {
    WStringView name;
    bool top_follows;  // else typed
    bool left_follows;
  };
  const Choice choices[] = {{L"Preserve Top", true, false},
                            {L"Fit Horizontally", true, false},
                            {L"Fit Horizontally in Bounding", true, false},
                            {L"Inherit Zoom", true, false},
                            {L"Inherit Zoom", false, true},
                            {L"Custom", true, false},
                            {L"Custom", false, true},
                            {L"Custom", true, true},
                            {L"Actual Size", false, false}};
  for (const int32_t rotation : {0, 90, 180, 270}) {
    for (const Choice& choice : choices) {
      SCOPED_TRACE(testing::Message() << rotation << " " << WString(choice.name) << " "
                                      << choice.top_follows << choice.left_follows);
      const ViewMode& mode = *std::ranges::find_if(Ui_GetViewModes(), [&](const ViewMode& mode) {
        return WStringView(mode.name) == choice.name;
      });
      CDocumentItem document;
      Tool_GetPageList(document).AddNew<CPageNode>()->record = {
          rotation, {120, 330, 480, 60}, {100, 350, 500, 50}};
      const BookmarkDestination given{.coordinates = {7, 7, 7, 7}, .zoom = 1.5};
      const bool top_follows = choice.top_follows || mode.actual_size;
      const bool left_follows = choice.left_follows || mode.actual_size;
      const PageExtent page = *Ui_GetPageExtent(&document, 0);
      const BookmarkDestination added =
          Ui_ReadDestination(mode, given, page, top_follows, left_follows);
      PageExtent unturned = page;
      unturned.rotation = 0;  // as the dialog reads the pattern for every page
      CBookmarkItem pattern;
      pattern.title = L"<PAGE>";
      pattern.destination = Ui_ReadDestination(mode, given, unturned, top_follows, left_follows);
      CStageListener listener;
      const auto generated =
          Ui_GenerateBookmarks(document, pattern, top_follows, listener, left_follows);
      ASSERT_EQ(generated.size(), 1u);
      EXPECT_EQ(WhatIsRead(added), WhatIsRead(generated[0]->As<CBookmarkItem>()->destination));
      if (mode.actual_size || (mode.Uses(kViewLeft) && mode.Uses(kViewTop))) {
        EXPECT_EQ(added.coordinates[kViewLeft], left_follows ? Corner(page).first : 7);
        EXPECT_EQ(added.coordinates[kViewTop], top_follows ? Corner(page).second : 7);
        EXPECT_EQ(added.flags, mode.inherited);
        EXPECT_EQ(added.zoom, mode.actual_size ? 1 : mode.Uses(kViewZoom) ? given.zoom : 0);
      }
    }
  }
}

TEST(Addresses, SchemesAndWhatMayBeOpened) {
  const std::tuple<WStringView, bool, bool> cases[] = {
      {L"HTTPS://a.example", true, true}, {L"mailto:a@b.example", true, true},
      {L"file:///c:/a.exe", true, false}, {L"\\\\host\\a.exe", false, false},
      {L"host:8080/a", false, false},     {L"a.example/?u=http://b", false, false}};
  for (const auto& [address, has_scheme, safe] : cases) {
    EXPECT_EQ(Ui_HasUrlScheme(address), has_scheme);
    EXPECT_EQ(Ui_IsSafeToOpen(address), safe);
  }
}

}  // namespace
