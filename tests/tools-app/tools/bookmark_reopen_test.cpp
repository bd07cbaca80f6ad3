#include <string>

#include "base/text/unicode.h"
#include "pdf/edit/pdfe.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/tools/pipeline/bookmark_io.h"

namespace {

// Three bookmarks, each with an action that the list of bookmarks cannot hold, the last with a
// child of its own.
std::string OutlinedPdf() {
  return BuildPdf({"<</Type/Catalog/Pages 2 0 R/Outlines 4 0 R>>",
                   "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                   "<</Type/Page/Parent 2 0 R/MediaBox[0 0 90 90]>>",
                   "<</Type/Outlines/First 5 0 R/Last 7 0 R/Count 3>>",
                   "<</Title(One)/Parent 4 0 R/Next 6 0 R/A<</S/JavaScript/JS(one())>>>>",
                   "<</Title(Two)/Parent 4 0 R/Prev 5 0 R/Next 7 0 R"
                   "/A<</S/JavaScript/JS(two())>>>>",
                   "<</Title(Three)/Parent 4 0 R/Prev 6 0 R/First 8 0 R/Last 8 0 R/Count 1"
                   "/A<</S/Named/N/NextPage>>>>",
                   "<</Title(Child)/Parent 7 0 R/A<</S/JavaScript/JS(child())>>>>"});
}

PdfEditDocumentPtr Open(CTempFolder& folder) {
  PdfEditDocumentPtr document;
  EXPECT_OK(PDFE_CreateDocument(&document));
  EXPECT_OK(PDFE_OpenFile(document.get(), folder.File("in.pdf")));
  return document;
}

// A file is let go of once its bookmarks are read, and they are edited before it is opened again
// to be written: every bookmark still finds its item, so that the actions that the list cannot
// hold are kept, however the bookmarks before it were renamed, moved or deleted.
TEST(BookmarksOfAReopenedFile, KeepTheActionsOfTheirItemsThoughEditedMeanwhile) {
  const struct {
    const char* edit;
    void (*change)(CItemArray& top);
    const char* titles;  // the bookmarks written, in order, with the kind of their action
  } cases[] = {
      {"none", [](CItemArray&) {},
       "One:JavaScript Two:JavaScript Three:Named NextPage Child:JavaScript"},
      {"first renamed",
       [](CItemArray& top) {
         auto* first = top.GetResolved(0)->As<CBookmarkItem>();
         first->title = W("First");
         first->SetState(kStateModified, kStateModified);
       },
       "First:JavaScript Two:JavaScript Three:Named NextPage Child:JavaScript"},
      {"last put first", [](CItemArray& top) { top.InsertAt(0, top.Take(2)); },
       "Three:Named NextPage Child:JavaScript One:JavaScript Two:JavaScript"},
      {"first deleted",
       [](CItemArray& top) {
         top.GetResolved(0)->As<CBookmarkItem>()->SetState(kStateDeleted, kStateDeleted);
       },
       "Two:JavaScript Three:Named NextPage Child:JavaScript"},
  };
  for (const auto& [edit, change, titles] : cases) {
    SCOPED_TRACE(edit);
    CTempFolder folder;
    folder.Write("in.pdf", AsBytes(OutlinedPdf()));
    CItemArray bookmarks;
    CItemArray pages;
    {
      PdfEditDocumentPtr read = Open(folder);
      ASSERT_OK(Tool_ReadBookmarkTree(read.get(), bookmarks, &pages));
      Tool_ForgetOutlineItems(bookmarks);
    }
    change(bookmarks);
    PdfEditDocumentPtr again = Open(folder);
    ASSERT_OK(Tool_FindOutlineItems(again.get(), bookmarks));
    ASSERT_OK(Tool_WriteBookmarkTree(again.get(), bookmarks));
    ASSERT_OK(PDFE_SaveAs(again.get(), folder.File("out.pdf")));
    again.reset();

    // Each bookmark as the file now has it, with the kind of the action that it keeps.
    PdfEditDocumentPtr result;
    ASSERT_OK(PDFE_CreateDocument(&result));
    ASSERT_OK(PDFE_OpenFile(result.get(), folder.File("out.pdf")));
    CItemArray back;
    ASSERT_OK(Tool_ReadBookmarkTree(result.get(), back));
    std::string read_titles;
    for (std::vector pending = back.All<CBookmarkItem>(); !pending.empty();) {
      CBookmarkItem* bookmark = pending.front();
      pending.erase(pending.begin());
      read_titles += (read_titles.empty() ? "" : " ") + Str_ToUtf8(bookmark->title);
      if (bookmark->destination.flags & BookmarkDestination::kKeepsAction)
        read_titles += ":" + Str_ToUtf8(bookmark->destination.text);
      if (bookmark->GetChildCount() != 0) {
        const auto children = bookmark->GetChildList().All<CBookmarkItem>();
        pending.insert(pending.begin(), children.begin(), children.end());
      }
    }
    EXPECT_EQ(read_titles, titles);
  }
}

}  // namespace
