#include "base/count_signal.h"
#include "resources/pdfkorrin3/panels/page_panels.h"
#include "tests/support/test_util.h"
#include "tests/tools-app/panels/panel_test_util.h"
#include "tools-app/model/items/thumbnail_holder.h"
#include "tools-app/panels/page_setup/page_cells_panel.h"
#include "tools-app/panels/page_setup/thumbnail_renderer.h"

namespace {

constexpr PdfwRect kPageBox = {0, 800, 600, 0};

class PageCellsTest : public PanelTest {
 protected:
  PageCellsTest() {
    settings_.SetInt(kKeyGeneralUnits, 2);
    for (int i = 0; i < 5; ++i) {
      pages_.push_back(Tool_GetPageList(*document_).AddNew<CPageNode>());
      pages_.back()->record = {0, kPageBox, {0, 800, 600.0 + i, 0}};
    }
    panel_.CreateChild(host_, host_.ClientRect());
    panel_.SetSource(document_.get());
    grid_ = panel_.Children()[0].Children()[0];
    preview_ = panel_.Children()[0].Children()[1];
    if (!grid_.Item(IDC_CELLS_LIST)) std::swap(grid_, preview_);
  }

  // Lets the grid report its selection without the wait.
  void Settle() { grid_.Send(WM_TIMER, 257); }

  const std::shared_ptr<CDocumentItem> document_ = std::make_shared<CDocumentItem>();
  std::vector<CPageNode*> pages_;
  CPageCellsPanel panel_{settings_};
  CWindowRef grid_;
  CWindowRef preview_;
};

}  // namespace

TEST_F(PageCellsTest, ThePageSelectedFirstIsShown) {
  for (const int index : {2, 0, 4}) {
    LVITEMW item = {.state = LVIS_SELECTED, .stateMask = LVIS_SELECTED};
    grid_.Item(IDC_CELLS_LIST).Send(LVM_SETITEMSTATE, index, &item);
  }
  Settle();
  EXPECT_EQ(preview_.Item(IDC_PAPER_WIDTH).Text(), L"602.0");
  panel_.CommitEdits();
  EXPECT_FALSE(pages_[0]->original_record);
}

TEST_F(PageCellsTest, TheLastEditReachesTheSelectedPagesUntilTheyAreReset) {
  Choose(grid_, IDC_CELLS_PRESET, L"Even");
  Settle();
  Choose(preview_, IDC_PAPER_ROTATION, L"90\u00B0");
  panel_.CommitEdits();
  Type(preview_, IDC_PAPER_LEFT, L"900");
  panel_.CommitEdits();
  EXPECT_EQ(pages_[1]->record.crop_box, kPageBox);

  Type(preview_, IDC_PAPER_LEFT, L"50");
  Choose(grid_, IDC_CELLS_PRESET, L"All");
  Settle();
  for (size_t i = 0; i < pages_.size(); ++i) {
    EXPECT_EQ(pages_[i]->record.crop_box.left, i % 2 ? 50 : 0);
    EXPECT_EQ(pages_[i]->record.rotation, i % 2 ? 90 : 0);
  }

  grid_.Send(WM_COMMAND, IDC_CELLS_RESET);
  panel_.CommitEdits();
  EXPECT_EQ(pages_[3]->record, (PageRecord{0, kPageBox, {0, 800, 603, 0}}));
}

// Files cropped by other programs often have boxes that start elsewhere than 0 0.
TEST_F(PageCellsTest, BoxesAtAnOffsetKeepTheirCornerWhenResizedAndCropped) {
  pages_[1]->record = {0, {150, 300, 450, 100}, {100, 350, 500, 50}};
  pages_[3]->record = {90, {50, 250, 350, 50}, {0, 300, 400, 0}};
  for (const int index : {1, 3}) {
    LVITEMW item = {.state = LVIS_SELECTED, .stateMask = LVIS_SELECTED};
    grid_.Item(IDC_CELLS_LIST).Send(LVM_SETITEMSTATE, index, &item);
  }
  Settle();
  Type(preview_, IDC_PAPER_WIDTH, L"500");
  Type(preview_, IDC_PAPER_LEFT, L"200");
  panel_.CommitEdits();
  EXPECT_EQ(pages_[1]->record, (PageRecord{0, {200, 300, 450, 100}, {100, 350, 600, 50}}));
  EXPECT_EQ(pages_[3]->record, (PageRecord{0, {100, 250, 350, 50}, {0, 300, 500, 0}}));
}

TEST(PageRuns, JoinNeighbours) {
  EXPECT_EQ(Ui_FormatPageRuns({0, 1, 2, 6, 8, 9}), L"#: 1 - 3, 7, 9 - 10");
}

TEST(ThumbnailRenderer, EvictsOldPicturesThatAreOutOfView) {
  const CTempFolder folder;
  const WString picture =
      folder.Write("a.pgm", AsBytes("P5 96 96 255\n" + std::string(96 * 96, 'x')));
  PageNodes pages(300);
  for (auto& page : pages) (page = std::make_shared<CPageNode>())->GetThumbnail(picture);
  CCountSignal ready;
  CThumbnailRenderer renderer([&](int) { ready.Raise(); });
  renderer.SetPages(pages);
  for (int index = 0; index < std::ssize(pages); ++index) {
    renderer.SetVisibleRange({index, index + 1});
    ASSERT_FALSE(renderer.WithThumbnail(index, {}));
    ASSERT_TRUE(ready.Take(std::chrono::seconds(10)));
  }
  renderer.Stop();
  EXPECT_FALSE(pages.front()->CurrentThumbnail()->GetImage());
  EXPECT_TRUE(pages.back()->CurrentThumbnail()->GetImage());
}
