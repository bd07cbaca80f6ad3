#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/tools/wizard_tool.h"

class CWizardFrame;

enum class PageState { kLeft, kEnteredBackwards, kEnteredForwards, kEnteredFirst };

// kDefault allows a move whenever there is a page to move to.
enum class PageMove { kDefault, kAllow, kRefuse };

// Both "stay" answers keep the page; they differ in what the move reports.
enum class PageLeave { kGoOn, kStayAndSucceed, kStayAndFail };

// One step of a tool. A constructor makes no window and changes nothing: pages are also made only
// to read their titles. An entered page sees OnShow and then OnState, a left one the reverse.
class CWizardPage {
 public:
  // The title is English.
  CWizardPage(CWizardFrame& frame, std::wstring_view title) : frame_(frame), title_(title) {}
  virtual ~CWizardPage() = default;

  virtual CWindow& PageWindow() = 0;
  virtual bool CreatePageWindow(HWND parent) = 0;
  // After the language has changed.
  virtual void Retranslate() {}
  virtual PageMove CanGoNext() { return PageMove::kDefault; }
  virtual PageMove CanGoBack() { return PageMove::kDefault; }
  virtual PageLeave OnLeaveForward() { return PageLeave::kGoOn; }
  virtual PageLeave OnLeaveBackward() { return PageLeave::kGoOn; }
  // For a page whose buttons mean more than Next and Cancel. Called whenever the buttons have just
  // been given their plain texts: on entry and after a change of language.
  virtual void SetButtonTexts() {}
  // Before the tool is left: tells the tool of edits on the page that are not written yet and that
  // it has not heard of.
  virtual void NoteEdits() {}

  const std::wstring& Title() const { return title_; }
  PageState State() const { return state_; }
  void SetState(PageState state);
  void SetShown(bool shown);
  // False when no control of the page takes the focus, and the page itself has it.
  bool FocusFirstControl();

 protected:
  virtual void OnShow(bool shown);
  // A page that starts a stage or moves on posts itself a command from here.
  virtual void OnState(PageState) {}

  CWizardFrame& Frame() const { return frame_; }
  CWizardTool& Tool() const;
  CSettingsTree& Settings() const { return Tool().Settings(); }

 private:
  CWizardFrame& frame_;
  std::wstring title_;
  PageState state_ = PageState::kLeft;
  bool shown_ = false;
};

// A page made from a dialog template. Further arguments go to the dialog's constructor.
template <typename Dialog = CAppDialog>
class CDialogPage : public CWizardPage, public Dialog {
 public:
  template <typename... Arguments>
  CDialogPage(CWizardFrame& frame, std::wstring_view title, Arguments&&... arguments)
      : CWizardPage(frame, title), Dialog(std::forward<Arguments>(arguments)...) {}

  CWindow& PageWindow() override { return *this; }
  bool CreatePageWindow(HWND parent) override { return Dialog::CreateModeless(parent); }
  void Retranslate() override { Dialog::Retranslate(); }
};

// A page that creates its content in OnCreate and places it in OnSize. It reports the size that
// its controls need as its minimum tracking size, as a dialog page reports its template's, so that
// the frame's view scrolls it where the window is smaller.
class CWindowPage : public CWizardPage, public CControl {
 public:
  using CWizardPage::CWizardPage;

  CWindow& PageWindow() override { return *this; }
  bool CreatePageWindow(HWND parent) override;

 protected:
  // By default the largest of the minimums that the page's shown children report, for a page
  // whose content fills it. A page that places its content otherwise says what that needs.
  virtual SIZE MinimumSize() const;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas&, const RECT&) override {}
};
