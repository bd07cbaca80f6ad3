#include "tools-app/panels/text/paragraph_dialogs.h"

#include <cmath>

#include "resources/pdfkorrin3/text_dialogs.h"
#include "tools-app/controls/previews/text_sample_preview.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/panels/live/live_dialog.h"
#include "tools-app/panels/text/font_dialog.h"
#include "tools-app/settings/refused_field_texts.h"

namespace {

constexpr double kLongestSpace = 9000;

// A spacing is stored as points, as minus so many percent of the line height, or as 0.
enum class Spacing { kSingle, kOneAndAHalf, kDouble, kExactly, kMultiple };
constexpr double kFixedSpacings[] = {0, -150, -200};

Spacing KindOf(double value) {
  if (value > 0) return Spacing::kExactly;
  const auto fixed = std::ranges::find(kFixedSpacings, std::trunc(value));
  return fixed == std::end(kFixedSpacings) ? Spacing::kMultiple
                                           : static_cast<Spacing>(fixed - kFixedSpacings);
}

// What the paragraph and the separator have in common: alignment, indent, spacing and the sample.
class CBlockDialog : public CLiveDialog {
 public:
  CBlockDialog(int template_id, const CTextFormatSettings& original)
      : CLiveDialog(template_id), format(original) {}

  CTextFormatSettings format;

 protected:
  void BindBlock(TextAlign* align, double* indent, double* spacing, const CTextStyle* style) {
    fields_.IndexChoice(
        IDC_LIVE_ALIGN,
        {[=] { return static_cast<int32_t>(std::min(*align, TextAlign::kJustify)); },
         [=](int32_t index) { *align = static_cast<TextAlign>(index); }},
        {L"Left", L"Center", L"Right", L"Justify"});
    // An indent as wide as a column or wider is named by the run, not cut here.
    fields_.Real(IDC_TEXT_INDENT, indent, 1, -HUGE_VAL, HUGE_VAL);
    spacing_ = spacing;
    spaced_style_ = style;
    Combo(IDC_TEXT_SPACING).Fill({L"Single", L"1.5 lines", L"Double", L"Exactly", L"Multiple"});
    // What the amount means depends on the list; a single, one and a half or double spacing leaves
    // it empty, which is then no text to refuse.
    fields_.Real(IDC_TEXT_AMOUNT,
                 {[this] { return amount_; }, [this](double amount) { amount_ = amount; },
                  [this] {
                    const CWindowRef field = Item(IDC_TEXT_AMOUNT);
                    if (Chosen() < Spacing::kExactly) {
                      App_GetRefusedFieldTexts().Forget(&fields_, field);
                    } else {
                      App_GetRefusedFieldTexts().Keep(&fields_, field, Ui_FieldName(field));
                    }
                  }},
                 1, 0, kLongestSpace);
    fields_.Custom(
        [this] { ShowSpacing(KindOf(*spacing_), *spacing_ > 0 ? *spacing_ : *spacing_ / -100); },
        [this] { return Item(IDC_TEXT_SPACING).Text() + Item(IDC_TEXT_AMOUNT).Text(); },
        [this] {
          *spacing_ = ReadSpacing();
          return true;
        });
    sample_.Subclass(Item(IDC_LIVE_PREVIEW));
  }

  void OnEdited(int id) override {
    constexpr double kLineHeight = 1.2;
    constexpr double kUsualMultiple = 3;
    if (id == IDC_TEXT_SPACING) {
      const double points = *spacing_ > 0 ? *spacing_ : spaced_style_->size * kLineHeight;
      ShowSpacing(Chosen(), Chosen() == Spacing::kExactly ? points : kUsualMultiple);
    } else if (id == IDC_TEXT_AMOUNT && Chosen() < Spacing::kExactly) {
      Combo(IDC_TEXT_SPACING).Select(static_cast<int>(Spacing::kExactly));
    }
    CLiveDialog::OnEdited(id);
  }

  void UpdateControls() override { Item(IDC_TEXT_AMOUNT_UNIT).Show(Chosen() == Spacing::kExactly); }
  void RefreshPreview() override { sample_.Refresh(); }

  CTextSamplePreview sample_;

 private:
  Spacing Chosen() const {
    return static_cast<Spacing>(std::max(Combo(IDC_TEXT_SPACING).Selection(), 0));
  }

  void ShowSpacing(Spacing kind, double amount) {
    const CScopedQuietEdits quiet;
    Combo(IDC_TEXT_SPACING).Select(static_cast<int>(kind));
    amount_ = amount;
    Ui_SetDlgItemReal(*this, IDC_TEXT_AMOUNT, amount, 1);
    if (kind < Spacing::kExactly) Item(IDC_TEXT_AMOUNT).SetText(L"");
  }

  double ReadSpacing() const {
    if (Chosen() < Spacing::kExactly) return kFixedSpacings[static_cast<size_t>(Chosen())];
    const double amount = std::abs(amount_);
    return Chosen() == Spacing::kExactly ? amount : amount * -100;
  }

  double* spacing_ = nullptr;
  double amount_ = 0;
  const CTextStyle* spaced_style_ = nullptr;
};

class CParagraphDialog final : public CBlockDialog {
 public:
  explicit CParagraphDialog(const CTextFormatSettings& original)
      : CBlockDialog(IDD_PARAGRAPH, original) {}

 private:
  void InitControls() override {
    CTextStyle& style = format.style;
    Picture().SetIcon(IDI_PARAGRAPH);
    BindBlock(&style.align, &style.paragraph_indent, &style.line_space, &style);
    // A negative spacing is so many percent of the size.
    fields_.Real(IDC_TEXT_BETWEEN, &style.paragraph_space, 1, -HUGE_VAL, HUGE_VAL);
    sample_.Update(&style, &format.font, nullptr, TextSampleMode::kParagraphs);
  }
};

class CTextLabelPage final : public CBlockDialog {
 public:
  explicit CTextLabelPage(const CTextFormatSettings& original)
      : CBlockDialog(IDD_TEXT_LABEL, original) {}

 private:
  void InitControls() override {
    CTextLabelSettings& label = format.label;
    if (label.text.empty()) label.text = App_GetMacroTag(kMacroFileName);
    Picture().SetIcon(IDI_LABELS);
    BindBlock(&label.align, &label.indent, &label.space, &label.style);
    fields_.IndexChoice(IDC_LABEL_TYPE, &label.type, {L"Line", L"Text Label"});
    fields_.Text(IDC_LIVE_TEXT, &label.text);
    fields_.Real(IDC_LABEL_LINE_WEIGHT, &label.line_width, 1, 0, HUGE_VAL);
    BindColor(&label.line_color);
    BindMacros(kMacrosForTextLabels);
    sample_.Update(&format.style, &format.font, &label, TextSampleMode::kLabelInFocus);
  }

  void UpdateControls() override {
    CBlockDialog::UpdateControls();
    const bool is_text = format.label.type == TextLabelType::kText;
    ShowRange(IDC_LABEL_TEXT_PROMPT, IDC_LIVE_FONT, is_text);
    ShowRange(IDC_LABEL_LINE_PROMPT, IDC_LIVE_COLOR, !is_text);
  }

  void OnEdited(int id) override {
    if (id == IDC_LIVE_FONT) Ui_RunFontDialog(&format.label.style, &format.label.font);
    CBlockDialog::OnEdited(id);
  }
};

bool Run(CBlockDialog&& dialog, CTextFormatSettings* format) {
  if (dialog.RunModal() != IDOK) return false;
  *format = dialog.format;
  return true;
}

}  // namespace

bool Ui_RunParagraphDialog(CTextFormatSettings* format) {
  return Run(CParagraphDialog(*format), format);
}

bool Ui_RunSeparatorDialog(CTextFormatSettings* format) {
  return Run(CTextLabelPage(*format), format);
}
