#pragma once

#include "tools-app/controls/pickers/group_list.h"

class CIconStatic;

// A drop-down chooser of group list items. It sets its own height to that of the chosen item.
class CDualGroupList : public CControl {
 public:
  CDualGroupList();
  ~CDualGroupList() override;

  // Add the choices to this list and call Relayout; select and read the choice there too.
  CGroupList& Choices() { return choices_; }
  void Clear();
  void Relayout();
  void ShowDropDown(bool show);

 protected:
  void OnCreate() override;
  void OnDestroy() override { choices_.Destroy(); }
  void OnSize(SIZE client) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& /*canvas*/, const RECT& /*client*/) override {}

 private:
  // A pop-up has no parent to tell, so it calls its chooser.
  class CDropDownList : public CGroupList {
   public:
    explicit CDropDownList(CDualGroupList& chooser) : chooser_(chooser) {}

   private:
    LRESULT Report(GroupListCode code, NotifyPhase phase, intptr_t first, intptr_t) override;

    CDualGroupList& chooser_;
  };

  void OnChoicesEvent(GroupListCode code, intptr_t key);
  void ShowChoice();

  CGroupList shown_;
  CDropDownList choices_{*this};
  std::unique_ptr<CIconStatic> button_;
};
