#include "base/io/file_system.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/model/items/bookmark_item.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/file_item_list.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/text_source.h"

namespace {

TEST(Items, LinkOutlivesTheSourceWithoutDangling) {
  CItemArray sources;
  CItemArray targets;
  auto* source = sources.AddNew<CDocumentItem>();
  auto* target = targets.AddNew<CDocumentItem>();
  auto* page = Tool_GetPageList(*source).AddNew<CPageNode>();
  Tool_GetBookmarkList(*source).AddNew<CBookmarkItem>()->AddPage(page);
  Tool_GetPageList(*target).AddLink(page);
  EXPECT_EQ(page->GetOwner(), source);
  EXPECT_EQ(page->FindDocument(), target);

  const std::weak_ptr<CItemNode> watch = page->weak_from_this();
  sources.DeleteAll();
  ASSERT_FALSE(watch.expired());
  EXPECT_TRUE(page->HasFlag(kItemDetached));
  EXPECT_EQ(page->GetOwner(), nullptr);
  EXPECT_TRUE(page->GetBookmarks().empty());
  targets.DeleteAll();
  EXPECT_TRUE(watch.expired());
}

TEST(Items, PurgeTakesRemovedNodesAndTheirLinks) {
  const auto document = std::make_shared<CDocumentItem>();
  auto* page = Tool_GetPageList(*document).AddNew<CPageNode>();
  auto* number = Tool_GetTextItemList(*document).AddNew<CTextSource>();
  auto* body = Tool_GetTextItemList(*document).AddNew<CTextSource>();
  page->AddLink(number);
  page->AddLink(body);
  number->SetFlags(kItemRemoved);
  document->Purge();
  EXPECT_EQ(page->GetChildList().All<CTextSource>(), std::vector{body});
  EXPECT_EQ(Tool_GetTextItemList(*document).size(), 1u);
}

TEST(Items, BookmarksFollowCopiedAndDeletedPages) {
  const auto document = std::make_shared<CDocumentItem>();
  auto* bookmark = Tool_GetBookmarkList(*document).AddNew<CBookmarkItem>();
  bookmark->AddPage(Tool_GetPageList(*document).AddNew<CPageNode>());
  ItemPtr copy = Ui_CloneItemTree(document.get());
  ASSERT_EQ(bookmark->GetPages().size(), 2u);
  EXPECT_EQ(bookmark->GetPages()[1]->FindDocument(), copy.get());
  copy.reset();
  EXPECT_EQ(bookmark->GetPages().size(), 1u);
  Tool_GetPageList(*document).DeleteAt(0);
  EXPECT_TRUE(bookmark->GetPages().empty());
}

TEST(Items, PathsKnowMacros) {
  EXPECT_EQ(CPathText(L"C:\\a.b\\c").Title(), L"c");
  EXPECT_EQ(CPathText(L"C:\\a.b\\c").Extension(), L"");
  EXPECT_EQ(CPathText(L"C:\\x\\<a\\b.c>").Title(), L"<a\\b.c>");
  EXPECT_EQ(CPathText(L"\\a.b.txt").Title(), L"a.b");
}

TEST(Items, SortTurnsAndKeepsEqualItemsInOrder) {
  CFileItemList list;
  for (const WChar* path : {L"x\\b.pdf", L"y\\A.pdf", L"x\\a.txt"}) list.AddPath(path, false);
  const auto order = [&] {
    WString text;
    for (const ItemPtr& item : list) text += item->GetPathInfo()->Get().Title();
    return text;
  };
  list.SortBy(kSortByTitle);
  EXPECT_EQ(order(), L"Aab");
  list.SortBy(kSortByTitle);
  EXPECT_EQ(order(), L"bAa");
  EXPECT_EQ(list.InsertSorted(std::make_shared<CMappedFileNode>(L"c", false)), 0);
}

TEST(Items, ParkedImageIsReloadedAndItsFileDeleted) {
  ImagePagePtr picture;
  ASSERT_OK(IQV_CreatePage(400, 100, PagePixelType::kRgb24, 0x0000FF, &picture));
  auto file = std::make_shared<CInputFileItem>();
  ASSERT_TRUE(file->AttachImage(std::move(picture), true));
  const WString path = file->path.Path();
  CImagePageItem* page = file->GetPageItem(0);
  for (int round = 0; round < 2; ++round) {
    const ImagePagePtr taken = page->HandOut();
    uint32_t color = 0;
    ASSERT_OK(IQV_GetPixel(taken.get(), 0, 0, &color));
    EXPECT_EQ(color, 0x0000FFu);
  }
  ASSERT_EQ(page->AddUse(true), 1u);
  ASSERT_TRUE(page->LoadPreview(96, false));
  int32_t height = 0;
  IQV_GetPageSize(page->GetPreview(), nullptr, &height);
  EXPECT_EQ(height, 24);
  ASSERT_TRUE(page->MarkEdited());
  page->ReleaseUse(false);
  EXPECT_NE(page->GetPage(), nullptr);
  EXPECT_TRUE(File_Exists(path));
  file.reset();
  EXPECT_FALSE(File_Exists(path));
}

TEST(Items, TextBlockReportsACutFile) {
  const CTempFolder folder;
  const WString file = folder.Write("t.txt", FromHex("FFFE 6100 6200"));
  const auto block = std::make_shared<CTextSource>();
  WStringView text;
  block->SetFileRange(file, 2, 2);
  ASSERT_OK(block->GetText(&text));
  EXPECT_EQ(text, L"ab");
  block->SetFileRange(file, 2, 3);
  EXPECT_TRUE(Err_Failed(block->GetText(&text)));
}

TEST(Items, ProbeReadsOrFails) {
  const CTempFolder folder;
  const auto good = std::make_shared<CDocumentItem>(
      folder.Write("a.pdf", AsBytes(BuildOnePagePdf("", {"<</Title(T)>>"}, "/Info 4 0 R"))));
  ASSERT_TRUE(good->QueryDocumentInfo({}, false));
  EXPECT_EQ(Tool_GetPageList(*good).CountPages(), 1u);
  EXPECT_EQ(good->options_as_read->info.title, L"T");
  const auto bad = std::make_shared<CDocumentItem>(folder.Write("b.pdf", AsBytes("no")));
  EXPECT_FALSE(bad->QueryDocumentInfo({}, false));
  EXPECT_EQ(bad->probe_flags, kProbeFailed);
}

}  // namespace
