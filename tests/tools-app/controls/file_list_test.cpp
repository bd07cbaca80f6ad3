#include <shlobj.h>

#include "base/io/file_system.h"
#include "resources/pdfkorrin3/lists.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/controls/file_list/file_drop_target.h"
#include "tools-app/controls/file_list/file_list_ctrl.h"
#include "tools-app/controls/file_list/range_status.h"
#include "tools-app/controls/info_pane/info_pane.h"
#include "tools-app/controls/info_pane/item_properties.h"
#include "tools-app/controls/info_pane/page_preview.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/item_walks.h"

namespace {

// Plays the user in the modal dialogs that open while it lives.
class CDialogUser : public CWindow {
 public:
  explicit CDialogUser(std::function<void(CWindowRef dialog)> act) : act_(std::move(act)) {
    CreateWith({.style = WS_POPUP});
    StartTimer(1, 10);
  }

 private:
  void OnTimer(UINT_PTR) override {
    const auto visit = [](HWND handle, LPARAM self) {
      const CWindowRef window = handle;
      if (window.IsOfClass(L"#32770") && window.IsShown())
        reinterpret_cast<CDialogUser*>(self)->act_(window);
      return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), visit, reinterpret_cast<LPARAM>(this));
  }

  std::function<void(CWindowRef)> act_;
};

class CDroppedPath final : public IDataObject {
 public:
  explicit CDroppedPath(std::wstring path) : path_(std::move(path)) {}

  STDMETHODIMP GetData(FORMATETC*, STGMEDIUM* medium) override {
    *medium = {TYMED_HGLOBAL};
    medium->hGlobal = GlobalAlloc(GHND, sizeof(DROPFILES) + (path_.size() + 2) * sizeof(wchar_t));
    auto* drop =
        new (GlobalLock(medium->hGlobal)) DROPFILES{.pFiles = sizeof(DROPFILES), .fWide = TRUE};
    path_.copy(reinterpret_cast<wchar_t*>(drop + 1), path_.size());
    GlobalUnlock(medium->hGlobal);
    return S_OK;
  }
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC*) override { return S_OK; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::wstring path_;
};

std::string PdfOf(int pages, std::string_view trailer = "") {
  std::vector<std::string> objects(pages + 2, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>");
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += Str_FormatA("%d 0 R ", i + 3);
  objects[0] = "<</Type/Catalog/Pages 2 0 R>>";
  objects[1] = Str_FormatA("<</Type/Pages/Count %d/Kids[%s]>>", pages, kids);
  return BuildPdf(objects, trailer);
}

std::string GrayPicture(int width, int height) {
  return Str_FormatA("P5 %d %d 255\n", width, height) + std::string(width * height, 'x');
}

class FileList : public testing::Test {
 protected:
  FileList() {
    InitCommonControls();
    host_.CreateWith({.bounds = {0, 0, 700, 400}, .style = WS_POPUP});
    placeholder_.CreateChild(host_, {0, 0, 700, 400}, IDC_INPUT_FILES);
    control_.Attach(placeholder_.Handle());
    control_.SetItemList(&list_);
  }

  std::wstring Write(const char* name, const std::string& content) {
    return folder_.Write(name, Bytes(content.begin(), content.end()));
  }
  std::wstring Titles() const {
    std::wstring titles;
    for (int row = 0; row < control_.Count(); ++row) {
      EXPECT_EQ(control_.GetItem(row), list_[row].get());
      titles += control_.GetItem(row)->GetPathInfo()->Get().Title();
    }
    return titles;
  }
  std::wstring Status(int row) {
    Ui_ComputeRangeStatus(control_.GetItem(row), FileContent::kDocuments);
    return Ui_GetItemPageRanges(control_.GetItem(row))->GetText();
  }
  void ClickHeader(int column) {
    NMLISTVIEW click = {{control_, 0, LVN_COLUMNCLICK}, -1, column};
    host_.Send(WM_NOTIFY, 0, &click);
  }

  CTempFolder folder_;
  CGuardedItemArray list_;
  CWindow host_;
  CWindow placeholder_;
  CUiRequestHost requests_{nullptr};
  CFileListCtrl control_{FileContent::kDocuments};
};

TEST_F(FileList, SortsMovesAndRemoves) {
  control_.AddFiles(std::vector{Write("b.pdf", "1"), Write("c.pdf", "22"), Write("a.pdf", "333")});
  control_.SelectOnlyRow(0);
  ClickHeader(0);
  EXPECT_EQ(Titles(), L"abc");
  EXPECT_EQ(control_.GetOnlySelectedRow(), 1);
  ClickHeader(0);
  EXPECT_EQ(Titles(), L"cba");
  ClickHeader(3);
  EXPECT_EQ(Titles(), L"bca");

  EXPECT_FALSE(control_.MoveSelected(-1));
  EXPECT_TRUE(control_.MoveSelected(1));
  EXPECT_EQ(Titles(), L"cba");
  EXPECT_EQ(list_.GetSortFlags(), 0u);
  control_.RemoveSelected();
  EXPECT_EQ(control_.GetOnlySelectedRow(), 1);
  control_.RemoveSelected();
  EXPECT_EQ(Titles(), L"c");
  EXPECT_EQ(control_.GetOnlySelectedRow(), 0);
}

TEST_F(FileList, OnlyTheShownRowsOfALongListAreRead) {
  control_.AddFiles(std::vector(5000, Write("a.pdf", PdfOf(1))));
  host_.Show();
  for (MSG message; Ui_GetItemPageRanges(control_.GetItem(5))->GetText().empty();) {
    GetMessageW(&message, nullptr, 0, 0);
    DispatchMessageW(&message);
  }
  EXPECT_EQ(control_.Count(), 5000);
  EXPECT_FALSE(Ui_HasKnownPages(control_.GetItem(100)));
}

TEST_F(FileList, ADroppedFolderGivesItsMatchingFiles) {
  ASSERT_OK(File_CreateFolders(folder_.File("folder.pdf")));
  Write("folder.pdf\\b.PDF", "");
  Write("a.pdf", "");
  const std::wstring other = Write("readme", "");
  CFileDropTarget target(FileContent::kDocuments,
                         [&](const auto& files) { control_.AddFiles(files); });
  const auto drop = [&](const std::wstring& path, const wchar_t* answer, bool subfolders) {
    const CDialogUser user([&](CWindowRef dialog) {
      for (const CWindowRef& child : dialog.Children()) {
        if (child.Text() == L"Look in subfolders") child.SetChecked(subfolders);
        if (child.Text() == answer) dialog.PostCommand(child.Id());
      }
    });
    CDroppedPath data(path);
    DWORD effect = 0;
    target.DragEnter(&data, 0, {}, &effect);
    target.Drop(&data, 0, {}, &effect);
    return Titles();
  };
  EXPECT_EQ(drop(other, L"Yes", true), L"");
  EXPECT_EQ(drop(folder_.Path(), L"No", true), L"");
  EXPECT_EQ(drop(folder_.Path(), L"Yes", false), L"a");
  EXPECT_EQ(drop(folder_.Path(), L"Yes", true), L"aab");
  EXPECT_EQ(CFileMatcher(FileContent::kText).ListFolder(folder_.Path(), false).size(), 2u);
}

TEST_F(FileList, TheRangeDialogTakesOnlyARangeThatNamesPages) {
  control_.AddFiles(std::vector{Write("a.pdf", PdfOf(12)), Write("b.pdf", "no document")});
  EXPECT_EQ(Status(0), L"All Pages (12 total)");
  EXPECT_EQ(Status(1), L"Invalid");
  control_.SelectOnlyRow(0);
  Ui_GetItemPageRanges(control_.GetItem(0))->SetKind(PageRangeKind::kOdd);

  for (const auto& [text, status] :
       {std::pair{L"99", L"Odd Pages (12 total)"}, {L"1-3,5", L"1-3, 5 (4 of 12)"}}) {
    bool typed = false;
    const CDialogUser user([&, text = text](CWindowRef dialog) {
      dialog.Item(IDC_RANGES_CUSTOM).SetChecked(true);
      dialog.Item(IDC_RANGES_TEXT).SetText(text);
      dialog.Send(WM_COMMAND, std::exchange(typed, true) ? IDCANCEL : IDOK);
    });
    control_.EditPageRanges();
    EXPECT_EQ(Status(0), status);
  }
}

TEST_F(FileList, ThePaneReadsDocumentsAndAsksForAPasswordOnce) {
  const std::string key = "<" + std::string(64, '7') + ">";
  const std::string encrypted =
      PdfOf(1, "/ID[(a)(a)]/Encrypt<</Filter/Standard/V 1/R 2/P -4/O" + key + "/U" + key + ">>");
  std::string plain = PdfOf(3);
  plain.replace(0, 8, "%PDF-2.0");
  control_.AddFiles(std::vector{Write("a.pdf", plain), Write("b.pdf", encrypted)});
  CInfoPane pane(FileContent::kDocuments, &list_);
  pane.CreateChild(host_, {0, 0, 300, 400});

  pane.SetCurrentItem(control_.GetItem(0), false, true);
  const ItemProperties properties = ItemProperties::Of(control_.GetItem(0), nullptr);
  ASSERT_GE(properties.specific.size(), 2u);
  EXPECT_EQ(properties.specific[0].value, L"3");
  EXPECT_EQ(properties.specific[1].value, L"2.0");

  int questions = 0;
  const CDialogUser user([&](CWindowRef dialog) {
    ++questions;
    EXPECT_FALSE(Ui_ComputeRangeStatus(control_.GetItem(1), FileContent::kDocuments));
    dialog.Send(WM_COMMAND, IDCANCEL);
  });
  pane.SetCurrentItem(control_.GetItem(1), false, true);
  EXPECT_EQ(Status(1), L"Forbidden");
  EXPECT_EQ(questions, 1);
}

TEST_F(FileList, FilesAndThePaneMayGoWhileAPreviewDecodes) {
  const std::wstring picture = Write("large.pgm", GrayPicture(3000, 3000));
  for (int round = 0; round < 4; ++round) {
    CInfoPane pane(FileContent::kImages, &list_);
    pane.CreateChild(host_, {0, 0, 300, 400});
    pane.SetCurrentItem(list_.AddNew<CInputFileItem>(picture, true));
    Sleep(round * 10);
    list_.DeleteAll();
    pane.Send(WM_PAINT);
    if (round % 2) pane.SetCurrentItem(nullptr, false, true);
  }
  EXPECT_OK(File_Delete(picture));
}

TEST_F(FileList, AThinPictureHasAPreview) {
  PagePreview preview;
  preview.Decode(Write("thin.pgm", GrayPicture(4000, 1)), {});
  EXPECT_TRUE(preview.picture);
  EXPECT_EQ(preview.width, 4000);
}

TEST(FileColumns, OneDateAtMost) {
  EXPECT_EQ(Ui_ToggleFileColumn(kColumnSize | kColumnCreated, kColumnModified),
            kColumnSize | kColumnModified);
  EXPECT_EQ(Ui_ToggleFileColumn(kColumnModified, kColumnModified), 0u);
  EXPECT_EQ(Ui_ListFileColumns(kColumnAnyDate).size(), 2u);
  CPathInfo file;
  file.write_time = 128779200000000000;
  // 1 February 2009 at midnight, in the user's locale: no time of day, no fixed separator.
  const SYSTEMTIME day = {.wYear = 2009, .wMonth = 2, .wDay = 1};
  wchar_t expected[80] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &day, nullptr, expected, 80);
  EXPECT_EQ(Ui_FormatFileColumn(file, kColumnModified), expected);
  EXPECT_EQ(Ui_FormatFileColumn(file, kColumnModified).find(L':'), std::wstring::npos);
}

}  // namespace
