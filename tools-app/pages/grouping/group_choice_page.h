#pragma once

#include "base/win/scoped_gdi.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Opens the documents, counts their selected pages and asks how to group them into files.
class CGroupChoicePage : public CDialogPage<> {
 public:
  struct Choice {
    int button;
    int32_t mode;
  };

  // The first choice stands for a mode that has no button.
  CGroupChoicePage(CWizardFrame& frame, std::wstring_view title, int template_id,
                   WStringView mode_key, std::vector<Choice> choices);

  PageMove CanGoNext() override;
  PageLeave OnLeaveForward() override;
  void Retranslate() override;

 protected:
  void OnState(PageState state) override;

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  void LoadMode();
  void SaveMode();
  void SetOpened(bool opened);

  WStringView mode_key_;
  std::vector<Choice> choices_;
  CScopedFont count_font_;
  bool opened_ = false;
  uint64_t page_count_ = 0;
};

class CGroupPagesPage final : public CGroupChoicePage {
 public:
  explicit CGroupPagesPage(CWizardFrame& frame);

 private:
  void OnState(PageState state) override;
};

class CGroupTextPage final : public CGroupChoicePage {
 public:
  explicit CGroupTextPage(CWizardFrame& frame);
};
