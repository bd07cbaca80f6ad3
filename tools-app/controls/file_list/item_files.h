#pragma once

// The file dialogs of a list of inputs. They start in the folders that the tool's settings name,
// and store the chosen ones there.

#include "tools-app/controls/file_list/file_content.h"
#include "tools-app/model/items/item_node.h"
#include "tools-app/settings/settings_tree.h"

std::vector<std::wstring> Ui_AskForInputFiles(HWND owner, FileContent content,
                                              CSettingsTree& settings);
// An image is written in the format that the user chooses, any other file copied. An existing file
// is replaced only after a question, and only by a complete one. Reports its failures.
void Ui_SaveItemAs(HWND owner, const ItemPtr& item, FileContent content, CSettingsTree& settings);
