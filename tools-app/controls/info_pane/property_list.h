#pragma once

#include "tools-app/controls/info_pane/item_properties.h"
#include "ui/scroll_view.h"

// Rows of names and values under folding headers, with a divider that the user can drag.
class CPropertyList : public CScrollView {
 public:
  // The names and titles are English. Changes show after Relayout.
  void AddRow(const PropertyRow& row);
  // The header keeps its state in `expanded`, which must outlive it.
  void AddSection(std::wstring_view title, bool* expanded);
  void Clear();
  void Relayout();

 protected:
  void OnCreate() override;
  void OnScrolled() override { SetToolTip({}, {}); }
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  struct Row : PropertyRow {
    bool* expanded = nullptr;  // headers only
  };

  int Divider() const;
  bool IsOnDivider(POINT point) const;
  // Among the shown rows; -1 for none.
  int RowAt(POINT point) const;
  bool* SectionAt(POINT point) const;
  RECT NameCell(int row) const;
  RECT ValueCell(int row) const;
  void OnMouse(const WindowMessage& message);
  void UpdateToolTip(POINT point);
  void SetToolTip(const RECT& cell, std::wstring text);

  std::vector<Row> rows_;
  std::vector<Row> shown_;
  CScopedFont normal_font_;
  CScopedFont bold_font_;
  int row_height_ = 1;
  std::optional<int> divider_;  // none: in the middle
  CWindow tooltip_;
  std::wstring tooltip_text_;
};
