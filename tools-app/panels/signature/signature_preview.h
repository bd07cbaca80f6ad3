#pragma once

#include "imaging/core/iqv_types.h"
#include "tools-app/controls/previews/preview_control.h"
#include "tools-app/model/records/signature_settings.h"

// The signature's appearance above a miniature of its page, joined to its place there by a band.
class CSignaturePreview : public CPreviewControl {
 public:
  CSignaturePreview();

  // Copies the settings. Without a certificate only a placeholder is shown. Sizes are in points.
  void Rebuild(const CSignatureSettings& signature, double page_width, double page_height);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  // The size of font that fitted a text into an area.
  struct Fitting {
    std::wstring text;
    SIZE area = {};
    int height = 0;
  };

  std::wstring ComposeText() const;
  void DrawAppearance(HDC dc, const RECT& box);
  void DrawGraphic(HDC dc, const RECT& area);
  static void DrawFitted(HDC dc, const std::wstring& text, const RECT& area, Fitting* last);

  CSignatureSettings signature_;
  double page_width_ = 0;
  double page_height_ = 0;
  std::wstring date_;
  std::wstring graphic_path_;
  ImagePagePtr graphic_;
  Fitting name_fitting_;
  Fitting text_fitting_;
};
