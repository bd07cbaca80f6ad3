#pragma once

#include "tools-app/panels/option_panel.h"
#include "tools-app/panels/page_setup/thumbnail_renderer.h"

// The thumbnails of a document's pages, which the user replaces, removes or restores.
class CThumbnailsPanel final : public COptionPanel {
 public:
  explicit CThumbnailsPanel(CSettingsTree& settings);

  // Null shows no pages.
  void SetSource(CDocumentItem* document);
  // Call before anything else uses the document.
  void StopRendering() { renderer_.Stop(); }
  void ResetRenderEvent();

 private:
  void InitControls() override;
  void UpdateControls() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnTimer(UINT_PTR) override { UpdateControls(); }
  void OnDestroy() override { StopRendering(); }

  void PaintPage(HDC dc, const RECT& box, int index, COLORREF background);
  std::vector<int> ChoosePages(int button_id, int code, const PageMenu& menu);
  void ChangePages(const std::vector<int>& indexes, const std::function<void(CPageNode&)>& change);
  void EditThumbnail();

  CPageCellList list_;
  CThumbnailRenderer renderer_;
};
