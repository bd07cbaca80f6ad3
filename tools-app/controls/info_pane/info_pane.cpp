#include "tools-app/controls/info_pane/info_pane.h"

#include "tools-app/controls/file_list/file_type_cache.h"
#include "tools-app/controls/file_list/range_status.h"
#include "tools-app/controls/info_pane/edit_image_dialog.h"
#include "tools-app/controls/info_pane/pane_tab_bar.h"
#include "tools-app/controls/info_pane/preview_picture.h"
#include "tools-app/controls/info_pane/preview_worker.h"
#include "tools-app/controls/info_pane/property_panel.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/item_walks.h"
#include "ui/draw/drawing.h"
#include "ui/splitter.h"

namespace {

// Posted by the worker.
constexpr UINT kWorkDoneMessage = WM_APP;
constexpr int kTabBarId = 1;
constexpr int kInset = 2;
constexpr int kProgressHeight = 16;
constexpr int kIconStripHeight = 40;
constexpr int kLeastPaneHeight = 16;
constexpr size_t kKeptPreviews = 8;

class CPaneSplitter : public CSplitter {
 public:
  CPaneSplitter(const CPropertyPanel& panel, Anchor anchor)
      : CSplitter(Direction::kStacked, anchor), panel_(panel) {}

 private:
  void OnBarMoved() override { panel_.RememberHeight(); }

  const CPropertyPanel& panel_;
};

int CaptionHeight() { return Ui_PointsToPixels(10) + 3; }
int NameHeight() { return Ui_PointsToPixels(8) + 3; }

}  // namespace

struct CInfoPane::Parts {
  Parts(CWindowRef pane, bool images)
      : panel(images),
        splitter(panel, images ? CSplitter::Anchor::kSecond : CSplitter::Anchor::kFirst),
        worker([pane] { pane.Post(kWorkDoneMessage); }) {}

  CPaneTabBar tabs;
  CPreviewPicture picture;
  CPropertyPanel panel;
  CPaneSplitter splitter;
  CPercentIndicator progress;
  CPreviewWorker worker;  // last, so that it ends first
};

CInfoPane::CInfoPane(FileContent content, CGuardedItemArray* list)
    : content_(content), list_(list) {}

CInfoPane::~CInfoPane() = default;

std::unique_lock<std::recursive_mutex> CInfoPane::LockList() const {
  return list_ ? list_->Lock() : std::unique_lock<std::recursive_mutex>();
}

std::wstring CInfoPane::Caption() const {
  if (content_ == FileContent::kImages) return Ui_Translate(L"Preview Image:");
  return Ui_Translate(content_ == FileContent::kDocuments ? L"Preview Document:"
                                                          : L"Preview File:");
}

std::wstring CInfoPane::ItemName() const {
  const CPathInfo* file = Ui_GetItemFileRecord(Ui_GetDescribedItem(item_.get()));
  return file ? file->GetOrMain(PathRole::kShown).Text() : Ui_Translate(L"<None>");
}

CInputFileItem* CInfoPane::ImageFile() const {
  return content_ == FileContent::kImages ? Ui_GetInputFileItem(item_.get(), true) : nullptr;
}

void CInfoPane::SetCurrentItem(CItemNode* item, bool force, bool wait) {
  if (item == item_.get() && !force) return;
  // The worker may still have the file open, which would keep a temporary one from being deleted.
  const ItemPtr previous = std::exchange(item_, item ? item->shared_from_this() : nullptr);
  if (!parts_) return;
  parts_->worker.Cancel();
  if (previous && previous->HasFlag(kItemTemporary)) parts_->worker.WaitUntilIdle();
  ShowItem();
  if (!wait) return;
  parts_->worker.WaitUntilIdle();
  parts_->worker.RunCompletion();
}

void CInfoPane::Retranslate() {
  if (!parts_) return;
  SetText(ItemName());
  ShowContent();
}

void CInfoPane::OnCreate() {
  if (!notify_window_) notify_window_ = Parent();
  parts_ = std::make_unique<Parts>(window_, content_ == FileContent::kImages);
  // The tips name the scroll buttons and the page of a tab that is cut short.
  parts_->tabs.CreateChild(
      window_, {}, kTabBarId,
      kHiddenChildStyle | kPaneTabScrolls | kPaneTabFlatEdge | kPaneTabToolTips);
  parts_->splitter.CreateChild(window_);
  parts_->picture.CreateChild(parts_->splitter);
  parts_->panel.CreateChild(parts_->splitter);
  parts_->progress.CreateChild(window_);
  parts_->splitter.SetPanes(parts_->picture, parts_->panel);
  parts_->splitter.SetMinimumPaneSize(kLeastPaneHeight);
  ShowItem();
}

void CInfoPane::OnDestroy() {
  parts_.reset();
  previews_.clear();
  item_.reset();
}

RECT CInfoPane::InnerRect() const {
  RECT inner = Rect_Inset(ClientRect(), kInset, kInset);
  inner.top += CaptionHeight() + NameHeight() + 3;
  return inner;
}

void CInfoPane::Layout() {
  if (!parts_) return;
  RECT inner = InnerRect();
  parts_->tabs.SetBounds(Rect_At(inner.left, inner.top, Rect_Width(inner), CPaneTabBar::Height()));
  if (parts_->tabs.IsShown()) inner.top += CPaneTabBar::Height();
  parts_->progress.SetBounds(
      {inner.left, inner.bottom - kProgressHeight, inner.right, inner.bottom});
  inner.bottom -= kProgressHeight;
  parts_->splitter.SetBounds(inner);
}

void CInfoPane::PlaceSplitter() {
  const bool images = content_ == FileContent::kImages;
  parts_->splitter.SetInteractive(images && parts_->panel.IsExpanded());
  images ? parts_->splitter.SetSecondPaneSize(parts_->panel.WantedHeight())
         : parts_->splitter.SetPosition(kIconStripHeight);
}

void CInfoPane::ShowItem() {
  const auto lock = LockList();
  // The window's text names the shown file, for what reads the screen.
  SetText(ItemName());
  previews_.clear();
  const bool had_tabs = parts_->tabs.IsShown();
  CInputFileItem* file = ImageFile();
  if (file) Ui_ReadImageFile(*file);
  const uint32_t pages = file ? file->GetPageCount() : 0;
  CPaneTabBar& tabs = parts_->tabs;
  filling_tabs_ = true;
  tabs.DeleteAllItems(false);
  for (uint32_t page = 1; pages > 1 && page <= pages; ++page)
    tabs.InsertItem(tabs.Count(), std::make_unique<CPaneTabItem>(std::to_wstring(page)), false,
                    false);
  filling_tabs_ = false;
  tabs.UpdateLayout();
  tabs.Show(pages > 1);
  tabs.Invalidate();
  ShowPage(0);
  if (tabs.IsShown() != had_tabs) Layout();

  if (content_ != FileContent::kDocuments) return;
  const CDocumentItem* document = Ui_GetDocumentItem(Ui_GetDescribedItem(item_.get()), true);
  if (document && !(document->probe_flags & (kProbeRead | kProbeFailed)))
    RequestDocument(*document);
}

void CInfoPane::ShowPage(int page) {
  page_ = page;
  parts_->worker.Cancel();
  parts_->progress.Reset();
  if (!FindPreview()) RequestPage();
  ShowContent();
}

std::shared_ptr<PagePreview> CInfoPane::FindPreview() const {
  const auto found = std::ranges::find(previews_, page_, &PagePreview::index);
  return found == previews_.end() ? nullptr : *found;
}

void CInfoPane::ShowContent() {
  const auto lock = LockList();
  const std::shared_ptr<PagePreview> preview = FindPreview();
  const CPathInfo* file = Ui_GetItemFileRecord(Ui_GetDescribedItem(item_.get()));
  parts_->picture.SetContent(preview,
                             file ? CFileTypeCache::Instance()
                                        .Lookup(file->GetOrMain(PathRole::kShown).Extension())
                                        .LargeIcon()
                                  : nullptr);
  parts_->panel.SetProperties(ItemProperties::Of(item_.get(), preview.get()));
  parts_->splitter.SetSinglePane(file ? CSplitter::kBothPanes : 0);
  PlaceSplitter();
  Invalidate();
}

// The worker gets a path, never an item: items carry no locks, and may go at any time.
void CInfoPane::RequestPage() {
  const auto lock = LockList();
  const CInputFileItem* file = ImageFile();
  if (!file || page_ >= static_cast<int>(file->GetPageCount())) return;
  const auto preview = std::make_shared<PagePreview>();
  preview->index = page_;
  if (CImagePageItem* page = file->GetPageItem(page_); !page->IsUnchanged()) {
    // It exists only in memory.
    preview->Reduce(page->GetPage());
    return OnPageDecoded(preview);
  }
  parts_->worker.Start([this, preview, path = file->path.Path(),
                        bar = &parts_->progress](const std::atomic<bool>& stop) {
    preview->Decode(path, [&](ProgressKind kind, uint32_t value) {
      bar->Follow(kind, value);
      return !stop;
    });
    bar->Reset();
    return [this, preview] { OnPageDecoded(preview); };
  });
}

void CInfoPane::OnPageDecoded(std::shared_ptr<PagePreview> preview) {
  if (previews_.size() == kKeptPreviews) previews_.erase(previews_.begin());
  previews_.push_back(std::move(preview));
  ShowContent();
}

void CInfoPane::RequestDocument(const CDocumentItem& document) {
  const auto probe = std::make_shared<CDocumentItem>(document.path.Path());
  probe->options.security.open_password = document.options.security.open_password;
  parts_->worker.Start([this, probe](const std::atomic<bool>&) {
    probe->QueryDocumentInfo({}, false);
    return [this, probe] { OnDocumentProbed(*probe); };
  });
}

void CInfoPane::OnDocumentProbed(CDocumentItem& probe) {
  auto lock = LockList();
  CDocumentItem* document = Ui_GetDocumentItem(Ui_GetDescribedItem(item_.get()), false);
  if (!document) return;
  const ItemPtr kept = document->shared_from_this();
  if (probe.probe_flags & kProbeNeedsPassword) {
    // Questions are this thread's business; a stage that a message starts meanwhile must not wait
    // for the list until the answer.
    if (lock) lock.unlock();
    Ui_ReadDocument(*document);
    if (lock.mutex()) lock.lock();
  } else if (!(document->probe_flags & kProbeRead)) {
    document->probe_flags = probe.probe_flags;
    document->options_as_read = probe.options_as_read;
    Tool_GetPageList(*document).stored_page_count = Tool_GetPageList(probe).stored_page_count;
    Tool_GetPageList(*document).SetText({});
  }
  if (!parts_) return;
  ShowContent();
  if (!(document->probe_flags & kProbeRead)) return;
  UiNotify record = {{window_, static_cast<UINT_PTR>(Id()), static_cast<UINT>(kPaneDocumentRead)},
                     NotifyPhase::kAfter,
                     reinterpret_cast<intptr_t>(document)};
  notify_window_.Send(WM_NOTIFY, record.header.idFrom, &record);
}

void CInfoPane::EditImage() {
  const auto lock = LockList();
  const ItemPtr kept = item_;
  CInputFileItem* file = ImageFile();
  if (!file || page_ >= static_cast<int>(file->GetPageCount())) return;
  CEditImageDialog dialog(*file->GetPageItem(page_));
  const bool changed = App_RunModal(dialog) == IDOK;
  if (file->HasFlag(kItemFromFile)) file->Close();
  if (!changed) return;
  UiNotify record = {{window_, static_cast<UINT_PTR>(Id()), static_cast<UINT>(kPaneImageEdited)},
                     NotifyPhase::kAfter};
  notify_window_.Send(WM_NOTIFY, record.header.idFrom, &record);
  if (!parts_) return;
  std::erase(previews_, FindPreview());
  ShowPage(page_);
}

bool CInfoPane::OnCommand(int id, int /*code*/) {
  if (id == CPropertyPanel::kToggledCommand) PlaceSplitter();
  if (id == CPreviewPicture::kEditCommand) EditImage();
  return true;
}

MessageResult CInfoPane::OnNotify(NMHDR& header) {
  if (header.hwndFrom == parts_->tabs && static_cast<int>(header.code) == kPaneTabChanged &&
      !filling_tabs_) {
    ShowPage(parts_->tabs.GetCurSel());
  }
  return kUnhandled;
}

MessageResult CInfoPane::OnMessage(const WindowMessage& message) {
  if (message.id == kWorkDoneMessage && parts_) parts_->worker.RunCompletion();
  return CControl::OnMessage(message);
}

void CInfoPane::OnPaint(CCanvas& canvas, const RECT& client) { DrawFrame(canvas, client); }

void CInfoPane::DrawFrame(HDC dc, const RECT& client) {
  Ui_DrawPanel(dc, {0, kInset + CaptionHeight() / 2, client.right, client.bottom},
               {CLR_INVALID, CLR_INVALID, Ui_DarkenColor(Ui_FaceColor(), 30)});
  Ui_DrawPaneCaption(dc, {10, kInset, client.right - 6, client.bottom}, Caption(),
                     Ui_CaptionColor(), ItemName(), GetSysColor(COLOR_BTNTEXT));
}

void Ui_DrawPaneCaption(HDC dc, const RECT& area, std::wstring_view caption, COLORREF caption_color,
                        std::wstring_view second_line, COLORREF second_color) {
  static const CScopedFont caption_font = Ui_CreateFont(kFaceArial, 10);
  static const CScopedFont name_font = Ui_CreateFont(kFaceSans, 8);
  const CScopedSelect first_font(dc, caption_font.Get());
  const RECT first =
      Rect_At(area.left, area.top, std::min<int>(Ui_MeasureText(dc, caption).cx, Rect_Width(area)),
              CaptionHeight());
  Ui_FillRectangle(dc, Rect_Inset(first, -2, 0), Ui_FaceColor());
  Ui_DrawText(dc, caption, first, kTextOneLine, caption_color);
  const CScopedSelect second_font(dc, name_font.Get());
  Ui_DrawText(dc, second_line,
              {area.left + 4, first.bottom, area.right, first.bottom + NameHeight()},
              DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS, second_color);
}
