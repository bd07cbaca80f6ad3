#pragma once

#include "tools-app/model/records/signature_settings.h"
#include "tools-app/panels/live/live_dialog.h"
#include "tools-app/panels/live/preview_pages.h"

// The tabs of the signature set-up. What they are given must outlive them.

class CSignaturePlacePage final : public CLivePage {
 public:
  CSignaturePlacePage(CSignatureSettings& signature, const CPreviewPages& pages);

  // Of the page that gets the signature.
  int PageIndex() const;

 private:
  void InitControls() override;
  void UpdateControls() override;

  CSignatureSettings& signature_;
  const CPreviewPages& pages_;
  int unit_ = kMillimetres;
};

class CSignatureAppearancePage final : public CLivePage {
 public:
  explicit CSignatureAppearancePage(CSignatureSettings& signature);

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;

  CSignatureSettings& signature_;
};

class CSignatureDetailsPage final : public CLivePage {
 public:
  explicit CSignatureDetailsPage(CSignatureSettings& signature);

 private:
  void InitControls() override;
  void ShowReason() const;

  CSignatureSettings& signature_;
};
