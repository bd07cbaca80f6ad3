#pragma once

#include "tools-app/panels/pdf/optimization_panel.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Opens the documents and offers the ways of making them smaller.
class COptimizationPage final : public CWindowPage {
 public:
  explicit COptimizationPage(CWizardFrame& frame);

  PageMove CanGoNext() override;
  void Retranslate() override { panel_.Retranslate(); }

 private:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  SIZE MinimumSize() const override;
  bool OnCommand(int id, int code) override;
  void OnState(PageState state) override;

  COptimizationPanel panel_;
  bool opened_ = false;
};
