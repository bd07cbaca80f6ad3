#include "tools-app/pages/bookmarks/bookmarks_editor.h"

#include "resources/pdfkorrin3/bookmarks.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/prompts/find_dialog.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/controls/prompts/window_stage_listener.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/pages/bookmarks/bookmark_dialog.h"
#include "tools-app/pages/bookmarks/bookmark_generator.h"

namespace {

using Mode = CBookmarkDialog::Mode;

constexpr std::pair<int, const wchar_t*> kCommands[] = {{ID_BOOKMARK_FIND, L"Find..."},
                                                        {ID_BOOKMARK_ADD, L"Add"},
                                                        {ID_BOOKMARK_EDIT, L"Edit..."},
                                                        {ID_BOOKMARK_DELETE, L"Delete"},
                                                        {ID_BOOKMARK_GENERATE, L"Generate..."}};
constexpr CBookmarksToolbar::Button kButtons[] = {
    {ID_BOOKMARK_FIND, IDI_MAGNIFIER}, {0, 0},
    {ID_BOOKMARK_ADD, IDI_BOOKMARK},   {ID_BOOKMARK_EDIT, IDI_EDIT_BOOKMARK},
    {ID_BOOKMARK_DELETE, IDI_CANCEL},  {ID_BOOKMARK_GENERATE, IDI_GENERATE_BOOKMARKS}};
constexpr unsigned kQuestion = kBoxWarning | kBoxYesNo;

}  // namespace

void CBookmarksEditor::SetDocument(CDocumentItem* document) {
  document_ =
      document ? std::static_pointer_cast<CDocumentItem>(document->shared_from_this()) : nullptr;
  tree_.SetItems(document ? &Tool_GetBookmarkList(*document) : nullptr);
  UpdateButtons();
}

CBookmarkItem* CBookmarksEditor::GetSelectedBookmark() {
  const auto selection = tree_.Outline().Selection();
  return selection.size() == 1 ? selection.front() : nullptr;
}

void CBookmarksEditor::Retranslate() {
  for (const auto& [id, text] : kCommands) toolbar_.SetButtonText(id, Ui_Translate(text));
}

void CBookmarksEditor::OnCreate() {
  ModifyExStyle(0, WS_EX_CONTROLPARENT);
  toolbar_.Create(*this, kButtons);
  tree_.CreateChild(*this, {}, IDC_BOOKMARK_TREE, kChildStyle | WS_TABSTOP | WS_BORDER);
  Retranslate();
  UpdateButtons();
}

void CBookmarksEditor::OnSize(SIZE client) {
  const int height = toolbar_.FitWidth(client.cx);
  toolbar_.SetBounds({0, 0, client.cx, height});
  tree_.SetBounds({0, height, client.cx, std::max<int>(client.cy, height)});
}

bool CBookmarksEditor::OnCommand(int id, int code) {
  if (code != BN_CLICKED || !document_) return false;
  if (id == ID_BOOKMARK_FIND) OnFind();
  if (id == ID_BOOKMARK_ADD) OnAdd();
  if (id == ID_BOOKMARK_EDIT) OnEdit();
  if (id == ID_BOOKMARK_DELETE) OnDelete();
  if (id == ID_BOOKMARK_GENERATE) OnGenerate();
  tree_.Focus();
  return true;
}

MessageResult CBookmarksEditor::OnNotify(NMHDR& header) {
  if (UiNotify::Match(header, kBookmarkTreeChanged)) {
    Notify(kBookmarkSelectionChanged, NotifyPhase::kAfter);
    UpdateButtons();
  } else if (const UiNotify* key = UiNotify::Match(header, kBookmarkTreeKey);
             key && GetSelectedBookmark()) {
    if (key->first == VK_RETURN) PostCommand(ID_BOOKMARK_EDIT);
    if (key->first == VK_DELETE) PostCommand(ID_BOOKMARK_DELETE);
  } else if (UiNotify::Match(header, kBookmarkTreeMoved)) {
    NoteEdit();
  }
  return kUnhandled;
}

void CBookmarksEditor::UpdateButtons() {
  const size_t selected = tree_.Outline().Selection().size();
  toolbar_.EnableButton(ID_BOOKMARK_FIND, tree_.Outline().RowCount() != 0);
  toolbar_.EnableButton(ID_BOOKMARK_ADD, document_ != nullptr);
  toolbar_.EnableButton(ID_BOOKMARK_EDIT, selected == 1);
  toolbar_.EnableButton(ID_BOOKMARK_DELETE, selected != 0);
  toolbar_.EnableButton(ID_BOOKMARK_GENERATE, document_ != nullptr);
}

void CBookmarksEditor::OnAdd() {
  const auto bookmark = std::make_shared<CBookmarkItem>();
  bookmark->Reset();
  if (CBookmarkDialog(Mode::kAdd, *document_, bookmark.get()).RunModal() != IDOK) return;
  if (tree_.Outline().AddItem(bookmark)) NoteEdit();
  tree_.Refresh(true);
}

void CBookmarksEditor::OnEdit() {
  CBookmarkItem* bookmark = GetSelectedBookmark();
  if (!bookmark || CBookmarkDialog(Mode::kEdit, *document_, bookmark).RunModal() != IDOK) return;
  NoteEdit();
  tree_.Refresh();
}

void CBookmarksEditor::OnDelete() {
  const auto selection = tree_.Outline().Selection();
  if (selection.empty()) return;
  const int answer =
      selection.size() == 1
          ? App_MessageBoxF(kQuestion, L"Are you sure you want to delete '%s' Bookmark?",
                            selection[0]->title)
          : App_MessageBoxF(kQuestion, L"Are you sure you want to delete %d Bookmark(s)?",
                            selection.size());
  if (answer != IDYES) return;
  tree_.Outline().DeleteSelected();
  NoteEdit();
  tree_.Refresh(true);
}

void CBookmarksEditor::OnFind() {
  CBookmarkItem* hit = nullptr;
  const auto find_next = [&](const std::wstring& pattern, bool restart) {
    hit = tree_.Outline().Find(pattern, restart ? nullptr : hit);
    if (hit) {
      tree_.Outline().SelectItem(hit);
      tree_.Refresh(true);
    } else {
      App_InfoBoxF(
          L"Application has finished searching the document.\nThe search bookmark item was not "
          L"found.");
    }
    return hit != nullptr;
  };
  tree_.SetFindHighlight(true);
  CFindDialog(find_next).RunModal();
  tree_.SetFindHighlight(false);
}

void CBookmarksEditor::OnGenerate() {
  CBookmarkItem pattern;
  pattern.Reset();
  pattern.title = settings_.GetText(kKeyGeneralBookmarksTemplate);
  if (pattern.title.empty()) pattern.title = App_GetMacroTag(kMacroPageNumber);
  CBookmarkDialog dialog(Mode::kGenerate, *document_, &pattern);
  if (dialog.RunModal() != IDOK) return;
  if (tree_.Outline().RowCount() != 0 &&
      App_MessageBoxF(
          kQuestion,
          L"Are you sure you want to replace all existing bookmarks by new generated bookmarks?") !=
          IDYES) {
    return;
  }
  settings_.SetText(kKeyGeneralBookmarksTemplate, pattern.title);
  std::vector<ItemPtr> generated;
  const auto generate = [&] {
    CWindowStageListener listener;
    generated = Ui_GenerateBookmarks(*document_, pattern, dialog.TopFollowsPage(), listener,
                                     dialog.LeftFollowsPage());
  };
  if (!App_RunWorker(generate)) return;
  tree_.Outline().ReplaceAll(generated);
  NoteEdit();
  SetDocument(document_.get());
}
