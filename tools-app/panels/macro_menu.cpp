#include "tools-app/panels/macro_menu.h"

#include <algorithm>

#include "tools-app/controls/basic/popup_menu.h"
#include "tools-app/model/text/name_macros.h"
#include "ui/common_controls.h"
#include "ui/translation.h"

namespace {

// Shared by all buttons until the program ends.
std::optional<NameMacro> last_chosen;

enum class MacroGroup { kTool, kDocument, kFile, kDateAndTime, kOther };

MacroGroup GroupOf(NameMacro macro) {
  if (macro == kMacroToolName) return MacroGroup::kTool;
  if (macro == kMacroFileName) return MacroGroup::kFile;
  if (macro & kMacrosForWatermarks) return MacroGroup::kDateAndTime;
  return macro < kMacroFileName ? MacroGroup::kDocument : MacroGroup::kOther;
}

std::optional<NameMacro> AskForMacro(POINT point, uint32_t allowed) {
  const std::vector<NameMacroInfo> macros = Tool_ListMacros(allowed);
  if (macros.empty()) return std::nullopt;
  const CScopedMenu menu(CreatePopupMenu());
  MacroGroup group = GroupOf(macros.front().id);
  for (const NameMacroInfo& macro : macros) {
    if (std::exchange(group, GroupOf(macro.id)) != GroupOf(macro.id)) {
      AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    }
    const std::wstring text =
        Ui_Translate(macro.menu_text.empty() ? macro.keyword : macro.menu_text);
    AppendMenuW(menu.Get(), macro.id == last_chosen ? MF_CHECKED : MF_UNCHECKED, macro.menu_command,
                text.c_str());
  }
  const auto chosen = std::ranges::find(macros, App_TrackPopupMenu(menu.Get(), point),
                                        &NameMacroInfo::menu_command);
  return chosen == macros.end() ? std::nullopt : std::optional(chosen->id);
}

}  // namespace

void Ui_OnMacroButton(const CIconStatic& button, int code, CWindowRef edit, uint32_t allowed) {
  if (code == kButtonDropClicked || !last_chosen || !(*last_chosen & allowed)) {
    const std::optional<NameMacro> chosen = AskForMacro(button.MenuPoint(), allowed);
    if (!chosen) return;
    last_chosen = chosen;
  }
  edit.Send(EM_REPLACESEL, FALSE, App_GetMacroTag(*last_chosen).c_str());
}
