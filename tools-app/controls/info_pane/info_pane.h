#pragma once

#include "tools-app/controls/file_list/file_content.h"
#include "tools-app/model/items/file_item_list.h"
#include "ui/control.h"

// A UiNotify code, in NotifyPhase::kAfter: the information of the CDocumentItem in `first` has just
// been read.
inline constexpr int kPaneDocumentRead = -2301;
// A picture was edited in the Edit Image dialog.
inline constexpr int kPaneImageEdited = -2302;

class CInputFileItem;
struct PagePreview;

// Shows the current item of a list: its picture or its type's icon, its properties and, for an
// image file of several pages, a tab for each. Decoding and reading run on a thread of its own.
class CInfoPane : public CControl {
 public:
  // The lock of `list`, which may be null, is taken whenever an item is read or changed.
  CInfoPane(FileContent content, CGuardedItemArray* list);
  ~CInfoPane() override;

  // Keeps the item, which may be null, alive. The same item again does nothing unless forced. With
  // `wait` the call returns once the item has been read.
  void SetCurrentItem(CItemNode* item, bool force = false, bool wait = false);
  CItemNode* GetCurrentItem() const { return item_.get(); }
  // The receiver of kPaneDocumentRead and kPaneImageEdited; at first the parent.
  void SetNotifyWindow(HWND window) { notify_window_ = window; }
  void Retranslate();

  // Translated.
  std::wstring Caption() const;
  std::wstring ItemName() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnSize(SIZE /*client*/) override { Layout(); }
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;
  // Draws the caption and the frame, and says what they leave for the rest.
  virtual void DrawFrame(HDC dc, const RECT& client);
  virtual RECT InnerRect() const;

 private:
  struct Parts;

  std::unique_lock<std::recursive_mutex> LockList() const;
  void Layout();
  void PlaceSplitter();
  void ShowItem();
  CInputFileItem* ImageFile() const;
  void ShowPage(int page);
  void ShowContent();
  std::shared_ptr<PagePreview> FindPreview() const;
  void RequestPage();
  void OnPageDecoded(std::shared_ptr<PagePreview> preview);
  void RequestDocument(const CDocumentItem& document);
  void OnDocumentProbed(CDocumentItem& probe);
  void EditImage();

  const FileContent content_;
  CGuardedItemArray* const list_;
  CWindowRef notify_window_;
  ItemPtr item_;
  int page_ = 0;
  // The tab bar's first selection while it is filled is not a choice of the user's.
  bool filling_tabs_ = false;
  // Of the current item's pages, the last few that were shown.
  std::vector<std::shared_ptr<PagePreview>> previews_;
  std::unique_ptr<Parts> parts_;
};

// The two lines that head a pane. The first one cuts the frame that runs behind it.
void Ui_DrawPaneCaption(HDC dc, const RECT& area, std::wstring_view caption, COLORREF caption_color,
                        std::wstring_view second_line, COLORREF second_color);
