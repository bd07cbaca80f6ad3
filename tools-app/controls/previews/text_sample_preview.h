#pragma once

#include "imaging/core/iqv_types.h"
#include "tools-app/controls/previews/preview_control.h"
#include "tools-app/model/records/text_settings.h"

enum class TextSampleMode { kParagraphs, kSingleLine, kLabelInFocus };

// Shows how text settings will look: one line, or paragraphs with a separator label.
class CTextSamplePreview : public CPreviewControl {
 public:
  // The records stay the host's and must outlive the preview. The label may be null.
  void Update(const CTextStyle* style, const CFontSpec* font, const CTextLabelSettings* label,
              TextSampleMode mode);
  // Call after every change of one of the records.
  void Refresh();
  // The single line; when it is empty, the font's name is shown.
  void SetSampleText(std::wstring_view text);

 protected:
  void OnSize(SIZE /*client*/) override { Refresh(); }
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void DrawSingleLine(HDC dc, const RECT& client) const;
  void DrawParagraphs(HDC dc, const RECT& client);

  const CTextStyle* style_ = nullptr;
  const CFontSpec* font_ = nullptr;
  const CTextLabelSettings* label_ = nullptr;
  TextSampleMode mode_ = TextSampleMode::kSingleLine;
  std::wstring text_;
  ImagePagePtr paragraphs_;  // rendered by the first paint after a change
};
