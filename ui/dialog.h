#pragma once

#include <initializer_list>
#include <utility>

#include "ui/common_controls.h"
#include "ui/resizer.h"
#include "ui/screen_fit.h"
#include "ui/window.h"

// A dialog made from a template: modal, modeless or a child of another window. Its template texts
// are translated before OnInit. OnCommand and OnNotify are not called before OnInit.
class CDialog : public CWindow {
 public:
  explicit CDialog(int template_id) : template_id_(template_id) {}

  // Returns the value given to End.
  int RunModal(HWND owner = GetActiveWindow());
  bool CreateModeless(HWND parent);

  // Translates the template's texts again, after the language has changed. Texts that the
  // program has set since are left alone: an override sets those anew.
  virtual void Retranslate();

  CComboBox Combo(int id) const { return CComboBox(Item(id)); }
  CUpDown UpDown(int id) const { return CUpDown(Item(id)); }
  void EnableItems(std::initializer_list<int> ids, bool enabled) const;
  void ShowItems(std::initializer_list<int> ids, bool shown) const;
  // A row of radio buttons as one index; -1 when none is checked.
  int CheckedIndex(std::initializer_list<int> ids) const;
  void CheckIndex(std::initializer_list<int> ids, int index) const;

 protected:
  virtual void OnInit() {}
  // In a modal dialog IDOK and IDCANCEL end it with their id.
  bool OnCommand(int id, int code) override;
  MessageResult OnMessage(const WindowMessage& message) override;

  void End(int result) const { EndDialog(window_, result); }
  // Call in OnInit, once the controls have their first places.
  void SetResizeRules(std::initializer_list<ResizeRule> rules);
  void SetResizeRules(std::span<const ResizeRule> rules) { resizer_.Init(*this, rules); }
  // Call in OnInit; otherwise the first control of a modal dialog gets the focus.
  void SetInitialFocus(int id) { focus_id_ = id; }

 private:
  struct TemplateText {
    CWindowRef window;
    std::wstring english;
    std::wstring shown;
  };

  static INT_PTR CALLBACK Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);
  bool Initialize();
  void TranslateTexts();
  void MoveFocusInWindow(bool backwards) const;

  int template_id_;
  int focus_id_ = 0;
  bool modal_ = false;
  bool initialized_ = false;
  CResizer resizer_;
  CScreenFit fit_;
  std::vector<TemplateText> texts_;
};
