#include "tools-app/controls/thumbnails/thumbnail_list.h"

#include <gtest/gtest.h>

#include "base/scope_exit.h"
#include "resources/pdfkorrin3/lists.h"

namespace {

using Mode = CThumbnailSelection::Mode;

POINT Middle(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Three columns.
CThumbnailLayout LayoutOf(std::vector<CThumbnailLayout::Group> groups) {
  CThumbnailLayout layout;
  layout.SetMetrics(260, 13);
  layout.SetGroups(std::move(groups));
  return layout;
}

CThumbnailSelection Selected(std::initializer_list<ThumbnailPlace> places) {
  CThumbnailSelection selection;
  for (const ThumbnailPlace& place : places) selection.Add(place);
  return selection;
}

// Each page is a letter: "abc|de" is two documents.
class ThumbnailEditing : public testing::Test {
 protected:
  void Fill(std::string_view text) {
    list_.DeleteAll();
    CDocumentItem* document = nullptr;
    for (const char letter : text) {
      if (letter == '|' || !document) document = list_.AddNew<CDocumentItem>();
      document->SetChecked(true);
      if (letter == '|') continue;
      CPageNode* page = Tool_GetPageList(*source_).AddNew<CPageNode>();
      page->number = letter;
      Tool_GetPageList(*document).AddLink(page);
    }
    editor_.SetList(&list_);
  }

  std::string Content() const {
    std::string text;
    for (CDocumentItem* document : list_.All<CDocumentItem>()) {
      if (!text.empty()) text += '|';
      for (const CPageNode* page : Tool_GetPageList(*document).All<CPageNode>()) {
        text += static_cast<char>(page->number);
        EXPECT_EQ(page->GetOwner(), source_.get());
      }
    }
    return text;
  }

  std::shared_ptr<CDocumentItem> source_ = std::make_shared<CDocumentItem>();
  CDocumentList list_;
  CDocumentEditor editor_;
};

TEST_F(ThumbnailEditing, Drops) {
  const struct {
    CThumbnailSelection selection;
    ThumbnailDropTarget target;
    const char* result;
  } cases[] = {
      {Selected({{0, 0}, {0, 1}}), {{0, 3}}, "cabd|ef|g"},
      {Selected({{0, 0}, {0, 2}}), {{0, 3}, true}, "bdac|ef|g"},
      {Selected({{0, 3}}), {{0, 0}}, "dabc|ef|g"},
      {Selected({{0, 1}}), {{1}}, "acd|b|ef|g"},
      {Selected({{1, 0}, {1, 1}}), {{2}, true}, "abcd|g|ef"},
      {Selected({{2, 0}}), {{1, 1}}, "abcd|egf"},
      {Selected({{0}}), {{2}}, "ef|abcd|g"},
      {Selected({{1}, {2}}), {{0, 1}, true}, "abefgcd"},
      {Selected({{0}}), {{2, 0}}, "ef|abcdg"},
  };
  for (const auto& test : cases) {
    Fill("abcd|ef|g");
    EXPECT_TRUE(editor_.Drop(test.selection, test.target));
    EXPECT_EQ(Content(), test.result);
  }
}

TEST_F(ThumbnailEditing, Clipboard) {
  Fill("abc|de");
  editor_.Cut(Selected({{1, 0}, {1, 1}}));
  EXPECT_EQ(Content(), "abc");
  editor_.Paste(Selected({{0, 0}}), true);
  editor_.Paste(Selected({{0}}), false);
  EXPECT_EQ(Content(), "de|adebc");
  EXPECT_NE(editor_.Page({0, 0}), editor_.Page({1, 1}));

  editor_.Copy(Selected({{0}, {1}}));
  editor_.Paste(Selected({{0, 1}}), true);
  EXPECT_EQ(Content(), "de|de|adebc|adebc");
  EXPECT_EQ(editor_.Document(2).number, editor_.Document(1).number + 1);

  editor_.Remove(Selected({{1}, {3}}));
  EXPECT_EQ(Content(), "de|adebc");
  EXPECT_FALSE(editor_.CanPaste());
}

TEST_F(ThumbnailEditing, TheMouseDragsAndEscapeCancels) {
  Fill("abc|de");
  CThumbnailList list;
  ASSERT_TRUE(list.CreateWith({.bounds = {0, 0, 500, 500}, .style = WS_POPUP}));
  list.SetSource(&list_);
  const auto mouse = [&](UINT message, int document, int page) {
    const RECT cell = list.Layout().GetCellRect(document, page);
    list.Send(message, 0, MAKELPARAM(cell.left + 5, cell.top + 5));
  };
  for (const bool cancel : {true, false}) {
    mouse(WM_LBUTTONDOWN, 0, 1);
    mouse(WM_MOUSEMOVE, 1, 1);
    if (cancel) list.Send(WM_KEYDOWN, VK_ESCAPE);
    mouse(WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(Content(), cancel ? "abc|de" : "ac|dbe");
  }
  mouse(WM_LBUTTONDOWN, 0, 0);
  mouse(WM_LBUTTONUP, 0, 0);
  list.Send(WM_COMMAND, ID_DOCUMENTS_REMOVE);
  EXPECT_EQ(Content(), "c|dbe");
}

// A mouse message carries the keys that were down when it happened; the keyboard may have moved
// on by the time it is handled, as on a busy machine.
TEST_F(ThumbnailEditing, TheMouseTakesItsKeysFromItsOwnMessage) {
  CThumbnailList list;
  ASSERT_TRUE(list.CreateWith({.bounds = {0, 0, 500, 500}, .style = WS_POPUP}));
  const auto mouse = [&](UINT message, WPARAM keys, int document, int page) {
    const RECT cell = list.Layout().GetCellRect(document, page);
    list.Send(message, keys, MAKELPARAM(cell.left + 5, cell.top + 5));
  };
  BYTE keyboard[256] = {};
  const CScopeExit release([&] {
    keyboard[VK_CONTROL] = 0;
    SetKeyboardState(keyboard);
  });
  for (const bool control_on_keyboard : {false, true}) {
    Fill("abc|de");
    list.SetSource(&list_);
    keyboard[VK_CONTROL] = control_on_keyboard ? 0x80 : 0;
    ASSERT_TRUE(SetKeyboardState(keyboard));

    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0, 1);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 1, 1);
    mouse(WM_LBUTTONUP, 0, 1, 1);
    EXPECT_EQ(Content(), "ac|dbe") << control_on_keyboard;

    // Ctrl in the message adds to the selection and starts no drag.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0, 0);
    mouse(WM_LBUTTONUP, 0, 0, 0);
    mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 0, 1);
    mouse(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 1, 0);
    mouse(WM_LBUTTONUP, MK_CONTROL, 1, 0);
    list.Send(WM_COMMAND, ID_DOCUMENTS_REMOVE);
    EXPECT_EQ(Content(), "dbe") << control_on_keyboard;
    list.SetSource(nullptr);
  }
}

TEST(ThumbnailSelection, RefusesDropsThatChangeNothing) {
  const CThumbnailLayout layout = LayoutOf({{5, true}, {2, true}, {1, true}});
  const auto page = [&](int group, int index) {
    const RECT cell = layout.GetCellRect(group, index);
    return POINT{cell.left + 1, cell.top + 1};
  };
  const auto header = [&](int group) { return Middle(layout.HeaderRect(group)); };
  const POINT below = {100, layout.Extent().cy + 10};
  const struct {
    CThumbnailSelection selection;
    POINT point;
    ThumbnailDropTarget target;
  } cases[] = {
      {Selected({{0, 1}, {0, 2}}), page(0, 2), {}},
      {Selected({{0, 1}, {0, 2}}), page(0, 3), {}},
      {Selected({{0, 1}, {0, 2}}), page(0, 4), {{0, 4}}},
      {Selected({{0, 3}}), page(0, 5), {{0, 4}, true}},
      {Selected({{0, 1}}), header(0), {{0}}},
      {Selected({{1, 0}, {1, 1}}), header(2), {}},
      {Selected({{1, 0}, {1, 1}}), below, {{2}, true}},
      {Selected({{0}, {2}}), page(1, 0), {}},
      {Selected({{0}}), header(1), {}},
      {Selected({{0}}), page(1, 0), {{1, 0}}},
      {Selected({{2}}), below, {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(test.selection.FindDropTarget(layout, test.point), test.target) << &test - cases;
  }
}

TEST(ThumbnailSelection, ClicksStayInOneDocument) {
  CThumbnailSelection selection;
  selection.Select({0, 4});
  selection.Select({0, 2}, Mode::kExtend);
  selection.Select({0, 3}, Mode::kToggle);
  EXPECT_EQ(selection.Indexes(), (std::set{2, 4}));
  selection.Select({1, 0}, Mode::kExtend);
  EXPECT_EQ(selection.Indexes(), std::set{0});
  selection.Select({2}, Mode::kToggle);
  EXPECT_FALSE(selection.HasPages());
  EXPECT_EQ(selection.Indexes(), std::set{2});
}

TEST(ThumbnailSelection, Keys) {
  const CThumbnailLayout layout = LayoutOf({{5, true}, {2, false}});
  const std::tuple<ThumbnailPlace, UINT, ThumbnailPlace> cases[] = {
      {{0, 0}, VK_LEFT, {0}},    {{0, 1}, VK_UP, {0, 1}}, {{0, 4}, VK_UP, {0, 1}},
      {{0, 2}, VK_DOWN, {0, 4}}, {{0, 4}, VK_RIGHT, {1}}, {{1}, VK_RIGHT, {1, 0}},
      {{0}, VK_RIGHT, {}},       {{1}, VK_LEFT, {0}},     {{1, 1}, VK_DOWN, {}},
      {{0}, VK_END, {1}}};
  for (const auto& [from, key, to] : cases)
    EXPECT_EQ(Selected({from}).ActionForKey(layout, key).select, to) << key;
  EXPECT_EQ(Selected({{0}}).ActionForKey(layout, VK_LEFT).collapse, 0);
}

TEST(ThumbnailLayout, AGridShowsFourRowsAndItsThumbReachesBothEnds) {
  CThumbnailLayout layout = LayoutOf({{3000, true}});
  EXPECT_EQ(layout.EndOfShownPages(0), 12);
  EXPECT_TRUE(layout.EnsurePageVisible(0, 2999));
  EXPECT_EQ(layout.FirstShownPage(0), 2988);
  EXPECT_EQ(layout.HitTest(Middle(layout.GetCellRect(0, 2998))).page, 2998);
  EXPECT_EQ(layout.ThumbRect(0).bottom, layout.BarRect(0).bottom - CThumbnailLayout::kBarSize);
  EXPECT_EQ(layout.RowFromThumbPosition(0, layout.ThumbRect(0).top), layout[0].first_row);
  layout.SetMetrics(0, 13);
  EXPECT_EQ(layout.Columns(), 1);
}

}  // namespace
