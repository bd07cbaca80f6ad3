#include "ui/common_controls.h"

#include <algorithm>

#include "ui/translation.h"

int CComboBox::Add(std::wstring_view text, LPARAM data) const {
  const int index = static_cast<int>(Send(CB_ADDSTRING, 0, std::wstring(text).c_str()));
  Send(CB_SETITEMDATA, index, data);
  return index;
}

void CComboBox::Fill(std::initializer_list<std::wstring_view> english) const {
  const int selection = Selection();
  Clear();
  for (const auto& text : english) Add(Ui_Translate(text), &text - english.begin());
  Select(selection);
}

std::wstring CComboBox::EntryText(int index) const {
  std::wstring text(std::max<LRESULT>(0, Send(CB_GETLBTEXTLEN, index)), L'\0');
  if (!text.empty()) Send(CB_GETLBTEXT, index, text.data());
  return text;
}

LPARAM CComboBox::SelectedData(LPARAM fallback) const {
  const int index = Selection();
  return index < 0 ? fallback : Data(index);
}

bool CComboBox::SelectData(LPARAM data) const {
  int index = Count() - 1;
  while (index >= 0 && Data(index) != data) --index;
  Select(std::max(index, 0));
  return index >= 0;
}

bool CComboBox::SelectText(std::wstring_view text) const {
  const int index = static_cast<int>(Send(CB_FINDSTRINGEXACT, -1, std::wstring(text).c_str()));
  Select(std::max(index, 0));
  return index >= 0;
}

void CListView::InsertColumn(int column, std::wstring_view title, int width, int format) const {
  std::wstring text(title);
  LVCOLUMNW record = {LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, format, width, text.data()};
  Send(LVM_INSERTCOLUMNW, column, &record);
}

void CListView::SetColumnTitle(int column, std::wstring_view title) const {
  std::wstring text(title);
  LVCOLUMNW record = {.mask = LVCF_TEXT, .pszText = text.data()};
  Send(LVM_SETCOLUMNW, column, &record);
}

int CListView::InsertRow(int row, std::wstring_view text, LPARAM data, int image) const {
  std::wstring copy(text);
  LVITEMW item = {.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE,
                  .iItem = row,
                  .pszText = copy.data(),
                  .iImage = image,
                  .lParam = data};
  return static_cast<int>(Send(LVM_INSERTITEMW, 0, &item));
}

void CListView::SetCell(int row, int column, std::wstring_view text) const {
  std::wstring copy(text);
  LVITEMW item = {.iSubItem = column, .pszText = copy.data()};
  Send(LVM_SETITEMTEXTW, row, &item);
}

LPARAM CListView::Data(int row) const {
  LVITEMW item = {.mask = LVIF_PARAM, .iItem = row};
  Send(LVM_GETITEMW, 0, &item);
  return item.lParam;
}

void CListView::Select(int row) const {
  LVITEMW item = {.stateMask = LVIS_SELECTED | LVIS_FOCUSED};
  Send(LVM_SETITEMSTATE, -1, &item);
  if (row < 0) return;
  item.state = item.stateMask;
  Send(LVM_SETITEMSTATE, row, &item);
  Send(LVM_ENSUREVISIBLE, row);
}
