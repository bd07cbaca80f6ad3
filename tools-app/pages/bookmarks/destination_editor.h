#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/pages/bookmarks/view_modes.h"

// The "Destination" tab of the bookmark dialog.
class CDestinationEditor : public CAppDialog {
 public:
  // With `every_page` the action and the page cannot be chosen.
  CDestinationEditor(CDocumentItem& document, BookmarkDestination destination, bool every_page);
  ~CDestinationEditor() override;

  // Until then the controls may show only an approximation of the destination.
  bool WasEdited() const { return edited_; }
  BookmarkDestination Read();
  // Whether a number typed in a field in use cannot be read, which the next names by its field,
  // taking the keyboard there.
  bool HoldsRefusedText();
  bool NameRefusedText() const;
  // Whether the destination's top is simply the height of its page.
  bool TopFollowsPage() const;
  // Whether its left is the page's shown left, as "Actual Size" and the corner that "Custom" starts
  // from make it until the user types another; the top and the left follow the page each alone.
  bool LeftFollowsPage() const;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;

 private:
  const ViewMode* Mode() const;
  bool IsWebLink() const;
  // Sets the coordinates that the user has not touched since "Custom" preset them to the page's
  // shown top left corner.
  void FollowPage();
  void OnEdited(int id);
  void OnChosen(int id);
  void ShowPageSize() const;
  void ShowPageAndZoom();
  void ShowCoordinates();
  void UpdateControls() const;

  CDocumentItem& document_;
  // Follows the controls; values that the user has not touched keep their precision.
  BookmarkDestination destination_;
  const bool every_page_;
  int unit_ = 1;
  bool filling_ = true;
  bool edited_ = false;
  bool top_preset_ = false;
  bool left_preset_ = false;
  bool may_preset_;
};
