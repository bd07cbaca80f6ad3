#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/geometry.h"

struct GroupListItem {
  std::wstring title;
  std::wstring text;
  std::wstring extra_text;  // never drawn
  HICON icon = nullptr;     // not owned
  int group_id = 0;
  int64_t user_value = 0;

  // Set by the layout, in content coordinates; empty for what is not shown.
  RECT item_rect = {};
  RECT icon_rect = {};
  RECT title_rect = {};
  RECT text_rect = {};
  int row = -1;
};

struct GroupListGroup {
  int id;
  std::wstring caption;
  RECT header = {};  // set by the layout
};

struct GroupListOptions {
  bool grouped = true;  // an item whose group does not exist is then not shown
  bool one_per_row = false;
  bool full_width_text = false;  // together with one_per_row
  bool show_numbers = false;
  bool no_scroll = false;
  int icon_size = 32;
  int top_margin = 4;
  int row_gap = 2;
};

// The items and groups of a group list, and where they lie.
class CGroupListLayout {
 public:
  static constexpr int kMargin = 4;
  static constexpr int kNumberWidth = 12;

  struct Metrics {
    int client_width;
    int line_height;
    int group_font_height;
    // The height of a title or a text that is wrapped to a width.
    std::function<int(const std::wstring& text, bool title, int width)> measure;
  };

  // Returns the extent of the content.
  SIZE Layout(const Metrics& metrics);
  GroupListItem* HitTest(POINT point) const;
  // Where an arrow key leads, or null.
  GroupListItem* Neighbour(const GroupListItem& from, UINT key) const;

  GroupListOptions options;
  std::vector<std::unique_ptr<GroupListItem>> items;
  std::vector<GroupListGroup> groups;  // by ascending id

 private:
  struct Cursor;

  void Shape(GroupListItem& item, const Metrics& metrics) const;
  void Place(GroupListItem& item, const Metrics& metrics, Cursor& cursor) const;
  std::vector<GroupListItem*> Row(int row) const;
};
