#pragma once

#include "tools-app/panels/option_panel.h"

// Full optimisation, or a choice of its steps.
class COptimizationPanel final : public COptionPanel {
 public:
  // A stand-alone panel fills a page of its own, and shows a picture.
  COptimizationPanel(CSettingsTree& settings, bool standalone);

  // Also enables the panel.
  void Load() override;
  void SetAvailable(bool available);

 private:
  void InitControls() override;
  void UpdateControls() override;
  MessageResult OnMessage(const WindowMessage& message) override;

  const bool standalone_;
  bool available_ = true;
};
