#include "resources/pdfkorrin3/watermarks.h"
#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/basic/popup_menu.h"
#include "tools-app/controls/previews/watermark_preview.h"
#include "tools-app/model/records/watermark_list.h"
#include "tools-app/panels/setup_dialogs.h"
#include "tools-app/panels/watermarks/watermark_dialog.h"
#include "tools-app/settings/settings_tree.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr UINT_PTR kUpdateTimer = 257;
constexpr UINT kUpdateDelay = 150;
constexpr int kIconSize = 16;
constexpr int kNarrowestColumn = 36;
// The keys of the single watermark, which also model the next new one.
constexpr WStringView kSingleWatermarkGroup = W("Document.Watermark");

// The entries that the list and its editor write, as they were when the dialog opened. The
// global list is shared by every tool, so it is among them.
class CWatermarkEntries {
 public:
  explicit CWatermarkEntries(CSettingsTree& settings) {
    for (CSettingsTree* tree : {&settings, &App_GetSettings()}) {
      for (const WStringView group :
           {kKeyDocumentWatermarks, kSingleWatermarkGroup, kKeyApplicationGlobalsWatermarks}) {
        for (CSettingsEntry* entry : tree->FindGroup(group)) saved_.emplace_back(entry, *entry);
      }
    }
  }

  void Restore() {
    for (auto& [entry, value] : saved_) *entry = value;
  }

 private:
  std::vector<std::pair<CSettingsEntry*, CSettingsEntry>> saved_;
};

// The list of watermarks. OK stores what was changed; Cancel brings back what was there.
class CWatermarksPage final : public CAppDialog {
 public:
  explicit CWatermarksPage(CSettingsTree& settings)
      : CAppDialog(IDD_WATERMARKS), settings_(settings) {}

  bool Run() {
    CWatermarkEntries before(settings_);
    if (RunModal() != IDOK) {
      before.Restore();
      return false;
    }
    Store();
    return stored_;
  }

 private:
  CListView Rows() const { return CListView(Item(IDC_WATERMARKS_LIST)); }
  int Count() const { return static_cast<int>(list_.size()); }
  CWatermarkItem& At(int row) const { return *list_[row]->As<CWatermarkItem>(); }
  // -1 unless exactly one row is selected.
  int OnlySelection() const {
    return Rows().Send(LVM_GETSELECTEDCOUNT) == 1 ? Rows().Selection() : -1;
  }

  void OnInit() override {
    Caption(IDC_PROMPT, CaptionStyle::kBanner);
    Button(IDC_WATERMARKS_REMOVE).ShowDropPart();
    preview_.Subclass(Item(IDC_LIVE_PREVIEW));
    preview_.SetShowCaption(true);
    icons_.Reset(ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2, 0));
    for (const int icon : {IDI_DISABLED, IDI_ENABLED})
      ImageList_AddIcon(icons_.Get(), Ui_GetIcon(icon, kIconSize));
    Rows().Send(LVM_SETIMAGELIST, LVSIL_SMALL, icons_.Get());
    Rows().AddExStyle(LVS_EX_FULLROWSELECT);
    Rows().InsertColumn(0, Ui_Translate(L"Name"), 110);
    Rows().InsertColumn(1, Ui_Translate(L"Type"), 130);
    Rows().InsertColumn(2, Ui_Translate(L"Apply to Pages"), 96);
    Load();
    Item(IDC_LIVE_GLOBAL).SetChecked(list_.mode == WatermarkMode::kGlobal);
  }

  void Load() {
    list_.Load(settings_);
    CWatermarkList::ExpandTexts(list_);
    FillRows(-1);
  }

  void Store() {
    if (!std::exchange(dirty_, false)) return;
    // The single set of keys has no room for a list.
    if (list_.mode == WatermarkMode::kSingle) list_.mode = WatermarkMode::kPrivate;
    list_.Save(settings_);
    stored_ = true;
  }

  void FillRows(int selection) {
    Rows().Clear();
    for (int row = 0; row < Count(); ++row) {
      const CWatermarkItem& item = At(row);
      const auto type = static_cast<size_t>(item.type);
      const PageRangeKind kind = item.pages.GetKind();
      Rows().InsertRow(row, item.name, 0, item.enabled);
      if (type < std::size(kWatermarkTypeNames))
        Rows().SetCell(row, 1, Ui_Translate(kWatermarkTypeNames[type]));
      Rows().SetCell(row, 2,
                     kind == PageRangeKind::kExactly
                         ? item.pages.Format()
                         : Ui_Translate(Tool_GetPageRangeKindText(kind)));
    }
    if (selection >= 0 && selection < Count()) Rows().Select(selection);
    UpdateButtons();
  }

  void Changed(int selection) {
    dirty_ = true;
    FillRows(selection);
  }

  void UpdateButtons() {
    const int row = OnlySelection();
    Item(IDC_WATERMARKS_EDIT).Enable(row >= 0);
    Item(IDC_WATERMARKS_UP).Enable(row > 0);
    Item(IDC_WATERMARKS_DOWN).Enable(row >= 0 && row + 1 < Count());
    Item(IDC_WATERMARKS_REMOVE).Enable(Count() > 0);
    if (GetActiveWindow() == *this && !GetFocus()) Rows().Focus();
    Caption(IDC_PROMPT).SetSubText(Ui_ItemCountText(Count()));
    preview_.SetWatermark(row >= 0 ? &At(row) : nullptr);
  }

  WString NewName() const { return list_.NewName(Ui_Translate(L"Watermark")); }

  // The watermark edited last is the model of the next one.
  void Add() {
    const auto item = std::make_shared<CWatermarkItem>();
    item->LoadKeys(settings_);
    item->name = NewName();
    if (!Ui_RunWatermarkEditor(item.get(), true)) return;
    item->SaveKeys(settings_);
    Changed(list_.Add(item));
  }

  void Edit(int row) {
    if (row < 0 || !Ui_RunWatermarkEditor(&At(row), false)) return;
    if (At(row).name.empty()) At(row).name = NewName();
    At(row).SaveKeys(settings_);
    Changed(row);
  }

  void Move(int step) {
    const int row = OnlySelection();
    if (row >= 0) Changed(list_.InsertAt(row + step, list_.Take(row)));
  }

  void Remove(bool all) {
    int removed = 0, last = -1;
    for (int row = 0; row < Rows().Count(); ++row) {
      if (!all && Rows().Selection(row - 1) != row) continue;
      last = row - removed++;
      list_.DeleteAt(last);
    }
    if (removed > 0) Changed(last < Count() ? last : 0);
  }

  void OnRemoveButton(int code) {
    const bool has_selection = Rows().Selection() >= 0;
    if (has_selection && code != kButtonDropClicked) return Remove(false);
    const int command = Ui_TrackResourceMenu(
        IDR_WATERMARKS_REMOVE, Button(IDC_WATERMARKS_REMOVE).MenuPoint(),
        [&](HMENU menu) { Ui_EnableMenuItem(menu, ID_WATERMARKS_REMOVE_SELECTED, has_selection); });
    if (command != 0) Remove(command == ID_WATERMARKS_REMOVE_ALL);
  }

  void SwitchScope() {
    Store();
    settings_.SetInt(kKeyDocumentWatermarksMode, Item(IDC_LIVE_GLOBAL).IsChecked()
                                                     ? WatermarkMode::kGlobal
                                                     : WatermarkMode::kPrivate);
    stored_ = true;
    Load();
  }

  void OnClick(POINT point) {
    LVHITTESTINFO hit = {.pt = point};
    Rows().Send(LVM_HITTEST, 0, &hit);
    if (hit.iItem < 0 || (hit.flags & LVHT_ONITEM) != LVHT_ONITEMICON) return;
    At(hit.iItem).enabled = !At(hit.iItem).enabled;
    Changed(hit.iItem);
  }

  bool OnCommand(int id, int code) override {
    if (id == IDC_WATERMARKS_ADD) Add();
    if (id == IDC_WATERMARKS_EDIT) Edit(Rows().Selection());
    if (id == IDC_WATERMARKS_UP) Move(-1);
    if (id == IDC_WATERMARKS_DOWN) Move(1);
    if (id == IDC_WATERMARKS_REMOVE) OnRemoveButton(code);
    if (id == IDC_LIVE_GLOBAL) SwitchScope();
    return CAppDialog::OnCommand(id, code);
  }

  MessageResult OnNotify(NMHDR& header) override {
    if (header.code == HDN_ITEMCHANGINGW) {
      const HDITEMW* column = reinterpret_cast<NMHEADERW&>(header).pitem;
      return column && column->mask & HDI_WIDTH && column->cxy < kNarrowestColumn;
    }
    if (header.hwndFrom != Rows()) return kUnhandled;
    if (header.code == LVN_ITEMCHANGED) Defer(kUpdateTimer, kUpdateDelay);
    if (header.code == NM_CLICK) OnClick(reinterpret_cast<NMITEMACTIVATE&>(header).ptAction);
    if (header.code == NM_DBLCLK) Edit(Rows().Selection());
    if (header.code == LVN_KEYDOWN && reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
      Remove(GetKeyState(VK_CONTROL) < 0);
    }
    return kUnhandled;
  }

  void OnTimer(UINT_PTR) override { UpdateButtons(); }

  CSettingsTree& settings_;
  CWatermarkList list_;
  CScopedImageList icons_;
  CWatermarkPreview preview_;
  bool dirty_ = false;
  bool stored_ = false;
};

}  // namespace

bool Ui_RunWatermarksSetup(CSettingsTree& settings) { return CWatermarksPage(settings).Run(); }
