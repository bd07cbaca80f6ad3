#include "pdf/writer/canvas/form.h"
#include "pdf/writer/canvas/shapes.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

using WriterCanvas = WriterTest;

TEST_F(WriterCanvas, WritesOnlyChanges) {
  EXPECT_CODE(PDFW_RestoreState(page_), kErrWrtStateLevel);
  EXPECT_CODE(PDFW_ConcatMatrix(page_, {1, 2, 2, 4}), kErrWrtInvalidArgument);
  page_->SetLineWidth(1);
  page_->SetDash(3, 0, 0);
  page_->SetFillColor(0x808080);
  EXPECT_EQ(PDFW_SaveState(page_), 2u);
  EXPECT_EQ(PDFW_SetFillColor(page_, 0x0000FF), 0x808080u);
  page_->SetDash(3, 1, 0);
  page_->RestoreState();
  page_->SetFillColor(0x808080);
  EXPECT_EQ(Content(), ".501 g\nq\n1 0 0 rg\n[3 1] 0 d\nQ\n");
}

TEST_F(WriterCanvas, KeepsTheMovesThatStartSubpaths) {
  EXPECT_CODE(page_->LineTo({1, 1}), kErrWrtNoPath);
  page_->MoveTo({1, 1});
  page_->MoveTo({1, 1});
  page_->LineTo({5, 5});
  page_->MoveTo({5, 5});
  page_->Rectangle({10, 30, 20, 25});
  page_->LineTo({5, 5});
  EXPECT_OK(page_->Fill(true, true, PdfwFillRule::kEvenOdd));
  EXPECT_CODE(page_->Stroke(false), kErrWrtNoPath);
  EXPECT_EQ(Content(), "1 1 m\n5 5 l\n5 5 m\n10 25 10 5 re\n5 5 l\nb*\n");
}

TEST_F(WriterCanvas, CutsArcsIntoQuarters) {
  EXPECT_OK(Cnv_Arc(*page_, {0, 0}, 100, 0, 200));
  EXPECT_TRUE(Content().starts_with("100 0 m\n100 55.228 55.228 100 0 100 c\n"));
  EXPECT_EQ(CountOf(Content(), " c\n"), 3u);
}

TEST_F(WriterCanvas, FormsCarryTheirLinksAndAreChecked) {
  const uint32_t index = document_.AddForm(std::make_unique<CPdfForm>(document_, PdfwSize{10, 10}));
  const uint32_t empty = document_.AddForm(std::make_unique<CPdfForm>(document_, PdfwSize{}));
  EXPECT_OK(document_.FindForm(index)->AddLinkAnnotation({1, 2, 3, 1}, "http://a.org"));
  for (const uint32_t bad : {empty, empty + 1}) {
    EXPECT_CODE(PDFW_DrawImage(page_, bad, 0, 0, 1, 1), kErrWrtInvalidArgument);
  }
  uint32_t pattern = 0;
  EXPECT_CODE(document_.CreateImagePattern(index, &pattern), kErrWrtInvalidArgument);

  page_->ConcatMatrix({.e = 5});
  EXPECT_OK(PDFW_DrawImage(page_, index, 100, 120, 20, 20));
  EXPECT_EQ(CountOf(Saved(), "/Rect [107 102 111 104]"), 1u);
}

TEST_F(WriterCanvas, DrawingAfterTheEndIsKept) {
  PDFW_SetCompression(&document_, true, true, 0, 0, 0, 0);
  page_->SetLineWidth(2);
  EXPECT_OK(PDFW_EndPage(page_));
  page_->SetLineWidth(3);
  PDFW_SetCompression(&document_, false, false, 0, 0, 0, 0);
  EXPECT_EQ(CountOf(Saved(), "q\n2 w\nQ\n3 w\n"), 1u);
}

TEST_F(WriterCanvas, EqualImagesShareAnObjectUnlessTheirMasksDiffer) {
  for (int i = 0; i < 50; ++i) {
    const uint32_t index = Add(NoisePicture(PagePixelType::kRgb24, 0));
    if (i == 0) {
      EXPECT_OK(document_.SetImageMask(index, Add(NoisePicture(PagePixelType::kIndexed1, 0))));
    }
    EXPECT_OK(PDFW_DrawImage(&document_.AddPage({9, 9}), index, 0, 9, 9, 9));
    EXPECT_CODE(document_.SetImageTransparentColor(index, 0), kErrWrtImageClosed);
  }
  const std::string file = Saved();
  EXPECT_EQ(CountOf(file, "/Subtype /Image"), 3u);
  EXPECT_EQ(CountOf(file, "/ImageMask true"), 1u);
}

TEST_F(WriterCanvas, KeyedImagesLoseNothing) {
  for (const PagePixelType type : {PagePixelType::kGray8, PagePixelType::kRgb24}) {
    const uint32_t index = Add(NoisePicture(type, 0));
    EXPECT_OK(document_.SetImageTransparentColor(index, 0x070707));
    EXPECT_OK(PDFW_DrawImage(page_, index, 0, 9, 9, 9));
  }
  const std::string file = Saved();
  EXPECT_EQ(CountOf(file, "DCTDecode"), 0u);
  EXPECT_EQ(CountOf(file, "/Mask [7 7"), 2u);
}

}  // namespace
