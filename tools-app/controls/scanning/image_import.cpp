#include "tools-app/controls/scanning/image_import.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/string_util.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/controls/prompts/window_stage_listener.h"
#include "tools-app/controls/scanning/scan_sources.h"
#include "tools-app/model/items/file_item_list.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"
#include "tools-app/settings/settings_tree.h"
#include "tools-app/tools/pipeline/output_namer.h"

namespace {

using ScannedItems = std::vector<std::shared_ptr<CInputFileItem>>;

// Each picture goes into a temporary file as it arrives.
ErrCode Scan(int32_t source_id, ScannedItems* items) {
  CWindowStageListener progress;
  progress.BeginBar(StageBar::kOverall, kIndeterminate, false);
  const CScopeExit end([&] { progress.EndBar(StageBar::kOverall); });
  progress.SetTitle(L"Initialization...");
  progress.SetText(StageBar::kOverall, {});
  CScanSources sources;
  RETURN_IF_FAILED(sources.Open());

  const ScanSourceEntry& source = *sources.Select(source_id);
  progress.SetTitle(source.name);
  progress.SetText(StageBar::kOverall, L"Scanning...");
  ErrCode lost = kOk;
  RETURN_IF_FAILED(sources.Acquire(source, [&](ErrCode code, ImagePagePtr page) {
    progress.SetText(StageBar::kOverall, L"Receiving Images...");
    auto item = std::make_shared<CInputFileItem>();
    if (Err_Succeeded(code) && item->AttachImage(std::move(page), true)) {
      items->push_back(std::move(item));
    } else {
      lost = Err_Failed(code) ? code : kErrAppImportFailed;
    }
  }));
  return lost;
}

// For a picture that stayed in memory. The name is only shown, and has no folder that could be
// opened; it is numbered as the files of a run are.
WString MakeFreeName(const CFileItemList& list) {
  CNameMacros macros(kMacroAutoNumber);
  macros.Parse(W("Untitled_") + App_GetMacroTag(kMacroAutoNumber));
  for (int32_t number = 0;; ++number) {
    const WString title = Tool_NumberedName(macros, number, number + 1);
    const bool taken = std::ranges::any_of(list, [&](const ItemPtr& item) {
      const CPathInfo* path = item->GetPathInfo();
      return path && Str_EqualsNoCase(path->GetOrMain(PathRole::kShown).Title(), title);
    });
    if (!taken) return title + L".tmp";
  }
}

void AddItems(const ScannedItems& items, CGuardedItemArray& list) {
  const auto lock = list.Lock();
  list.ClearMarks();
  for (const auto& item : items) {
    if (!item->HasFlag(kItemTemporary))
      item->path.SetPath(MakeFreeName(list), false, PathRole::kShown);
    item->SetFlags(kItemMarked);
    // The order of the sheets holds, not that of their temporary names.
    list.Add(item);
  }
}

}  // namespace

size_t Ui_ImportImages(CGuardedItemArray& list) {
  const int32_t source_id = App_GetSettings().GetInt(kKeyApplicationScanner);
  ScannedItems items;
  ErrCode code = kErrAppImportFailed;
  App_RunWorker([&] {
    code = Err_Guard(ErrFacilityId::kApplication, [&] { return Scan(source_id, &items); });
  });
  if (!items.empty()) AddItems(items, list);
  // With no source at all there is none to select instead.
  const bool can_choose =
      code != kErrAppNoImportSources && code != kErrAppImportNotInitialised && items.empty();
  if (Err_Failed(code) && can_choose) {
    App_ErrorBoxF(code, L"Please Select a valid import/scan source and try again...");
  } else if (Err_Failed(code)) {
    App_ErrorBox(code);
  }
  return items.size();
}
