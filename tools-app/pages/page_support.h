#pragma once

#include "tools-app/controls/pickers/group_list.h"
#include "tools-app/shell/wizard/wizard_frame.h"

// What a page posts to itself on entry, so that its stage starts once the move is complete.
inline constexpr int kCommandRunStage = 32904;

constexpr PageMove Ui_MoveIf(bool allowed) {
  return allowed ? PageMove::kDefault : PageMove::kRefuse;
}

// Whether the targets may be made anew from the sources: true when the user arranged none of them
// by hand, or agrees to lose that arrangement.
bool Ui_MayLoseHandArrangement(CWizardTool& tool);

// Null when the tool has opened nothing.
CDocumentItem* Ui_GetFirstSource(CWizardTool& tool);

// Gives a dialog's IDC_PAGE_COUNT its font, which the caller keeps.
CScopedFont Ui_StylePageCount(CWindowRef dialog);
void Ui_ShowPageCount(CWindowRef dialog, uint64_t pages);

// An item with the tool's icon and description, whose value is the tool's id.
void Ui_AddToolItem(CGroupList& list, const CWizardTool& tool, std::wstring_view english_title,
                    int group);
