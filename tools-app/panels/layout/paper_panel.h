#pragma once

#include "tools-app/model/records/layout_settings.h"
#include "tools-app/panels/option_panel.h"

// The base of the panels that edit a page: its paper or custom size, four edges, and the unit.
class CPaperPanel : public COptionPanel {
 public:
  using COptionPanel::COptionPanel;

 protected:
  // `edges` is the box of `page_` that the four edge fields show.
  void BindPaper(PdfwRect* edges, double lowest_edge);
  // Shows `page_`, in the unit of the settings.
  void ShowPage();
  // Takes what was typed into `page_`. A size or edges that make no page are refused.
  void CommitEdits();

  virtual bool AreEdgesValid() const { return true; }
  // Called shortly after the user has changed `page_` or the unit.
  virtual void OnPageEdited() = 0;

  void OnEdited(int id) override;
  void OnTimer(UINT_PTR id) override;

  PageSetupSettings page_;

 private:
  void ChoosePaper(int index);
  void SetSize(double width, double height);
  void ShowSize();
  int FindPaper() const;

  PdfwRect* edges_ = nullptr;
  int paper_ = 0;
  double width_ = 0;
  double height_ = 0;
};
