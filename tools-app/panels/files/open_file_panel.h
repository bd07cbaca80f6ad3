#pragma once

#include "tools-app/controls/info_pane/collapsible_pane.h"
#include "tools-app/panels/option_panel.h"

// Makes the file that the user names the one item of the input list. Sends kPanelSelectionChanged
// whenever it has updated the list, and kPanelBrowseRequest before it browses.
class COpenFilePanel final : public COptionPanel {
 public:
  // `prompt` is English; an empty one is chosen by the content.
  COpenFilePanel(CSettingsTree& settings, CGuardedItemArray& inputs, FileContent content,
                 std::wstring_view prompt = {});

  // The list follows shortly after.
  void SetFileName(std::wstring_view path);
  // Updates the list at once, for a name that was typed just now.
  bool Save() override;
  // The preview lets go of the file, and asks no more for its password, until it is resumed: a
  // stage that opens the file asks for that itself.
  void PausePreview();
  void ResumePreview();
  void Retranslate() override;

 private:
  void InitControls() override;
  void OnEdited(int id) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void Browse();
  CItemNode* MakeInputItem(const std::wstring& path);

  CGuardedItemArray& inputs_;
  const FileContent content_;
  const std::wstring prompt_;
  CCollapsiblePane info_;
  bool update_pending_ = false;
};
