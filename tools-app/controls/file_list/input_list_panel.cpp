#include "tools-app/controls/file_list/input_list_panel.h"

#include "resources/pdfkorrin3/lists.h"
#include "tools-app/controls/basic/popup_menu.h"
#include "tools-app/controls/file_list/item_files.h"
#include "tools-app/controls/scanning/image_import.h"
#include "tools-app/controls/scanning/scan_sources.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/settings/keys.h"
#include "ui/folder_browser.h"
#include "ui/translation.h"

namespace {

constexpr UINT_PTR kUpdateTimer = 257;
constexpr UINT kUpdateDelay = 150;

constexpr std::pair<int, FileColumnFlags> kColumnCommands[] = {
    {ID_VIEW_EXTENSION, kColumnExtension}, {ID_VIEW_LOCATION, kColumnLocation},
    {ID_VIEW_SIZE, kColumnSize},           {ID_VIEW_ATTRIBUTES, kColumnAttributes},
    {ID_VIEW_CREATED, kColumnCreated},     {ID_VIEW_ACCESSED, kColumnAccessed},
    {ID_VIEW_MODIFIED, kColumnModified},   {ID_VIEW_PAGE_RANGES, kColumnPageRanges},
};

constexpr auto kSortByAnyTime =
    FileSortFlags(kSortByCreationTime | kSortByAccessTime | kSortByWriteTime);
constexpr std::pair<int, FileSortFlags> kSortCommands[] = {
    {ID_SORT_TITLE, kSortByTitle},
    {ID_SORT_EXTENSION, kSortByExtension},
    {ID_SORT_LOCATION, kSortByFolder},
    {ID_SORT_PATH, kSortByPath},
    {ID_SORT_SIZE, kSortBySize},
    {ID_SORT_TIME, kSortByAnyTime},
    {ID_SORT_ATTRIBUTES, kSortByAttributes},
};

// English, by FileContent.
const wchar_t* NounOf(FileContent content) {
  constexpr const wchar_t* kNouns[] = {L"Files", L"Text Files", L"Images", L"Documents"};
  return kNouns[static_cast<int>(content)];
}

// The key of the date column that is shown; 0 without one.
FileSortFlags ShownTimeKey(uint32_t columns) {
  const FileColumn last = Ui_ListFileColumns(columns & kColumnAnyDate).back();
  return last.flag & kColumnAnyDate ? last.sort : FileSortFlags{};
}

}  // namespace

CInputListPanel::CInputListPanel(CSettingsTree& settings, FileContent content, bool no_ranges)
    : CAppDialog(IDD_INPUT_LIST),
      settings_(settings),
      list_(content, no_ranges),
      prompt_(Str_Format(
          L"Please Add %s to the List%s:", NounOf(content),
          list_.HasPageRanges() ? L", and you may specify Page Range(s) for each" : L"")) {}

bool CInputListPanel::OffersImport() const {
  return list_.Content() == FileContent::kAny || list_.Content() == FileContent::kImages;
}

void CInputListPanel::SetPrompt(std::wstring_view english) {
  if (!english.empty()) prompt_ = english;
  Item(IDC_INPUT_CAPTION).SetText(Ui_Translate(prompt_));
}

void CInputListPanel::Reload() {
  list_.Refresh();
  UpdateButtons();
  Defer(kUpdateTimer, kUpdateDelay);
}

void CInputListPanel::Retranslate() {
  CAppDialog::Retranslate();
  list_.Retranslate();
  SetPrompt({});
  UpdateButtons();
}

void CInputListPanel::OnInit() {
  list_.Attach(Item(IDC_INPUT_FILES));
  list_.SetItemList(&App_GetFileList());
  list_.AcceptDrops();
  if (const auto style = settings_.GetInt<uint32_t>(kKeyGeneralInputListStyle))
    list_.SetColumns(style);
  const auto sort = settings_.GetInt<uint32_t>(kKeyGeneralInputListSort);
  list_.SetSortFlags(sort ? sort : kSortByTitle);

  for (const int id : {IDC_INPUT_SETUP, IDC_INPUT_ADD, IDC_INPUT_IMPORT, IDC_INPUT_REMOVE})
    Button(id).ShowDropPart();
  if (!OffersImport()) HideImportButton();
  constexpr unsigned kCorner = kMoveX | kMoveY;
  SetResizeRules({{IDC_INPUT_CAPTION, kSizeX},
                  {IDC_INPUT_FILES, kSizeX | kSizeY},
                  {IDC_INPUT_SETUP, kMoveY},
                  {IDC_INPUT_ADD, kCorner},
                  {IDC_INPUT_IMPORT, kCorner},
                  {IDC_INPUT_UP, kCorner},
                  {IDC_INPUT_DOWN, kCorner},
                  {IDC_INPUT_SAVE_AS, kCorner},
                  {IDC_INPUT_REMOVE, kCorner}});
  SetPrompt({});
  UpdateButtons();
}

// The whole panel becomes narrower by the button's room.
void CInputListPanel::HideImportButton() {
  const int gap = Item(IDC_INPUT_UP).Bounds().left - Item(IDC_INPUT_IMPORT).Bounds().left;
  Item(IDC_INPUT_IMPORT).Show(false);
  for (const int id : {IDC_INPUT_UP, IDC_INPUT_DOWN, IDC_INPUT_SAVE_AS, IDC_INPUT_REMOVE}) {
    Item(id).SetBounds(Rect_Moved(Item(id).Bounds(), -gap, 0));
  }
  for (const CWindowRef window :
       {Item(IDC_INPUT_CAPTION), Item(IDC_INPUT_FILES), CWindowRef(window_)}) {
    window.Resize({Rect_Width(window.Bounds()) - gap, Rect_Height(window.Bounds())});
  }
}

void CInputListPanel::OnDestroy() {
  settings_.SetInt(kKeyGeneralInputListStyle, list_.GetColumns());
  settings_.SetInt(kKeyGeneralInputListSort, list_.GetSortFlags());
}

void CInputListPanel::UpdateButtons() {
  const int count = list_.Count();
  const int row = list_.GetOnlySelectedRow();
  const CWindowRef focus = GetFocus();
  Item(IDC_INPUT_UP).Enable(row > 0);
  Item(IDC_INPUT_DOWN).Enable(row >= 0 && row + 1 < count);
  Item(IDC_INPUT_REMOVE).Enable(count > 0);
  Item(IDC_INPUT_SAVE_AS).Enable(Ui_GetItemFileRecord(list_.GetItem(row)) != nullptr);
  if (IsChild(window_, focus) && !focus.IsEnabled()) list_.Focus();
  Caption(IDC_INPUT_CAPTION, CaptionStyle::kBanner).SetSubText(Ui_ItemCountText(count));
}

void CInputListPanel::ReportChange() {
  UpdateButtons();
  Ui_Notify(window_, kInputListChanged, NotifyPhase::kAfter);
  Defer(kUpdateTimer, kUpdateDelay);
}

void CInputListPanel::OnTimer(UINT_PTR /*id*/) {
  UpdateButtons();
  Ui_Notify(window_, kInputListSelection, NotifyPhase::kAfter, list_.Send(LVM_GETSELECTEDCOUNT),
            reinterpret_cast<intptr_t>(list_.GetItem(list_.GetOnlySelectedRow())));
}

MessageResult CInputListPanel::OnNotify(NMHDR& header) {
  if (header.hwndFrom != list_) return kUnhandled;
  switch (static_cast<int>(header.code)) {
    case kFileListDropped:
      list_.SetSortFlags(0);
      [[fallthrough]];
    case kFileListChanged:
    case kFileListSorted:
      ReportChange();
      return 0;
    case kFileListSelectionChanged:
      Defer(kUpdateTimer, kUpdateDelay);
      return 0;
    case static_cast<int>(LVN_KEYDOWN):
      if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey != VK_DELETE) break;
      PostCommand(IDC_INPUT_REMOVE,
                  GetKeyState(VK_CONTROL) < 0 ? ID_INPUT_CLEAR : ID_INPUT_REMOVE_SELECTED);
      return 0;
  }
  return kUnhandled;
}

bool CInputListPanel::OnCommand(int id, int code) {
  if (id < IDC_INPUT_ADD || id > IDC_INPUT_IMPORT) return false;
  const LRESULT answer = Ui_Notify(window_, kInputListCommand, NotifyPhase::kCommand, code, id);
  if (answer & kInputListReload) Reload();
  if (answer ? answer & kInputListReportChange : RunButton(id, code)) ReportChange();
  return true;
}

bool CInputListPanel::RunButton(int button, int code) {
  // A key's command comes as the code.
  if (code > kButtonDropClicked) return RunMenuCommand(code);
  const bool drop = code == kButtonDropClicked;
  const auto show_menu = [&](int menu) {
    return RunMenuCommand(Ui_TrackResourceMenu(menu, Button(button).MenuPoint(),
                                               [this](HMENU popup) { InitMenu(popup); }));
  };
  switch (button) {
    case IDC_INPUT_SETUP:
      return show_menu(IDM_INPUT_SETUP);
    case IDC_INPUT_ADD:
      return drop ? show_menu(IDM_INPUT_ADD) : AddFiles();
    case IDC_INPUT_IMPORT:
      return drop ? ShowImportMenu() : StartImport();
    case IDC_INPUT_REMOVE:
      return drop || list_.GetSelectedRows().empty() ? show_menu(IDM_INPUT_REMOVE)
                                                     : RunMenuCommand(ID_INPUT_REMOVE_SELECTED);
    case IDC_INPUT_UP:
      return list_.MoveSelected(-1);
    case IDC_INPUT_DOWN:
      return list_.MoveSelected(1);
  }
  if (CItemNode* item = list_.GetItem(list_.GetOnlySelectedRow())) {
    Ui_SaveItemAs(window_, item->shared_from_this(), list_.Content(), settings_);
  }
  return false;
}

void CInputListPanel::InitMenu(HMENU menu) const {
  Ui_EnableMenuItem(menu, ID_INPUT_REMOVE_SELECTED, !list_.GetSelectedRows().empty());
  Ui_EnableMenuItem(menu, ID_INPUT_CLEAR, list_.Count() != 0);
  for (const auto& [command, column] : kColumnCommands)
    Ui_CheckMenuItem(menu, command, list_.GetColumns() & column);
  for (const auto& [command, key] : kSortCommands)
    Ui_CheckMenuItem(menu, command, list_.GetSortFlags() & key);
  if (!list_.HasPageRanges()) DeleteMenu(menu, ID_VIEW_PAGE_RANGES, MF_BYCOMMAND);
}

bool CInputListPanel::RunMenuCommand(int command) {
  if (command == ID_INPUT_ADD_FILES) return AddFiles();
  if (command == ID_INPUT_ADD_FOLDER) return AddFolder();
  for (const auto& [id, key] : kSortCommands) {
    if (id == command)
      return list_.SortBy(key == kSortByAnyTime ? ShownTimeKey(list_.GetColumns()) : key);
  }
  for (const auto& [id, column] : kColumnCommands) {
    if (id == command) list_.ToggleColumn(column);
  }
  const int count = list_.Count();
  if (command == ID_INPUT_REMOVE_SELECTED) list_.RemoveSelected();
  if (command == ID_INPUT_CLEAR) list_.DeleteAll();
  return list_.Count() != count;
}

bool CInputListPanel::AddFiles() {
  const std::vector<std::wstring> files = Ui_AskForInputFiles(window_, list_.Content(), settings_);
  if (!files.empty()) list_.AddFiles(files);
  return !files.empty();
}

bool CInputListPanel::AddFolder() {
  const std::wstring title =
      Ui_Translate(Str_Format(L"Select the Folder with required %s:", NounOf(list_.Content())));
  const auto folder =
      Ui_BrowseForFolder(window_, settings_.GetText(kKeyGeneralSourceFolderName), title);
  if (!folder) return false;
  settings_.SetText(kKeyGeneralSourceFolderName, *folder);
  const std::vector<std::wstring> files = CFileMatcher(list_.Content()).ListFolder(*folder, false);
  list_.AddFiles(files);
  return !files.empty();
}

bool CInputListPanel::ShowImportMenu() {
  std::vector<ScanSourceEntry> sources;
  int32_t chosen = 0;
  if (CScanSources manager; Err_Succeeded(manager.Open())) {
    sources = manager.Entries();
    chosen = manager.Select(App_GetSettings().GetInt(kKeyApplicationScanner))->id;
  }
  const int command =
      Ui_TrackResourceMenu(IDM_INPUT_IMPORT, Button(IDC_INPUT_IMPORT).MenuPoint(), [&](HMENU menu) {
        const HMENU choices = CreatePopupMenu();  // goes with its parent
        for (size_t i = 0; i < sources.size(); ++i) {
          AppendMenuW(choices, sources[i].id == chosen ? MF_CHECKED : MF_UNCHECKED,
                      ID_INPUT_FIRST_SOURCE + i, sources[i].name.c_str());
        }
        AppendMenuW(menu, MF_POPUP | (sources.empty() ? MF_GRAYED : MF_ENABLED),
                    reinterpret_cast<UINT_PTR>(choices),
                    Ui_Translate(L"Select the Import Source").c_str());
        Ui_EnableMenuItem(menu, ID_INPUT_START_IMPORT, !sources.empty());
      });
  if (command >= ID_INPUT_FIRST_SOURCE) {
    App_GetSettings().SetInt(kKeyApplicationScanner, sources[command - ID_INPUT_FIRST_SOURCE].id);
  }
  return command == ID_INPUT_START_IMPORT && StartImport();
}

bool CInputListPanel::StartImport() {
  if (Ui_ImportImages(App_GetFileList()) == 0) return false;
  list_.ReadRows();
  list_.SetSortFlags(0);
  return true;
}
