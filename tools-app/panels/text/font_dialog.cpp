#include "tools-app/panels/text/font_dialog.h"

#include <cmath>
#include <set>

#include "resources/pdfkorrin3/text_dialogs.h"
#include "tools-app/controls/previews/text_sample_preview.h"
#include "tools-app/panels/live/live_dialog.h"

namespace {

constexpr double kLargestSize = 500;
constexpr double kLargestScale = 1000;
// The arrows stop at these; a typed number is kept as typed, and a run names one that its key
// refuses by its field.
constexpr double kThinnestOutline = 0.1;
constexpr double kSmallestSize = 0.1;

struct FaceOrder {
  bool operator()(const std::wstring& first, const std::wstring& second) const {
    return lstrcmpW(first.c_str(), second.c_str()) < 0;
  }
};
using FaceSet = std::set<std::wstring, FaceOrder>;

int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
  const bool is_vertical = font->lfFaceName[0] == L'@';
  if (type & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE) && !is_vertical) {
    reinterpret_cast<FaceSet*>(faces)->insert(font->lfFaceName);
  }
  return TRUE;
}

FaceSet ListFaces() {
  FaceSet faces;
  LOGFONTW any = {.lfCharSet = DEFAULT_CHARSET};
  EnumFontFamiliesExW(CClientDc(), &any, AddFace, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

void AddNumbers(CComboBox list, std::initializer_list<int> numbers) {
  for (const int number : numbers) list.Add(std::to_wstring(number));
}

class CFontAppearancePage final : public CLivePage {
 public:
  CFontAppearancePage(CTextStyle* style, CFontSpec* font)
      : CLivePage(IDD_FONT_APPEARANCE), style_(style), font_(font) {}

 private:
  void InitControls() override {
    const BoundInt variant([this] { return font_->italic + 2 * (font_->weight >= FW_BOLD); },
                           [this](int32_t index) {
                             font_->italic = index % 2 != 0;
                             font_->weight = index >= 2 ? FW_BOLD : FW_NORMAL;
                           });
    fields_.IndexChoice(IDC_FONT_STYLE, variant, {L"Regular", L"Italic", L"Bold", L"Bold Italic"});
    AddNumbers(Combo(IDC_FONT_SIZE),
               {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72});
    fields_.Real(IDC_FONT_SIZE, &style_->size, style_->size != std::trunc(style_->size),
                 kSmallestSize, kLargestSize);
    BindColor(&style_->color);
    using enum PdfwRenderMode;
    fields_.Check(IDC_FONT_OUTLINES,
                  {[this] { return style_->rendering_mode == kStroke; },
                   [this](int32_t on) { style_->rendering_mode = on ? kStroke : kFill; }});
    fields_.Real(IDC_FONT_WEIGHT, &style_->line_width, 1, kThinnestOutline, kLargestSize);
  }

  void UpdateControls() override {
    EnableRange(IDC_FONT_WEIGHT_LABEL, IDC_FONT_WEIGHT_UNIT, IsItemChecked(IDC_FONT_OUTLINES));
  }

  CTextStyle* style_;
  CFontSpec* font_;
};

class CFontSpacingPage final : public CLivePage {
 public:
  explicit CFontSpacingPage(CTextStyle* style) : CLivePage(IDD_FONT_SPACING), style_(style) {}

 private:
  void InitControls() override {
    AddNumbers(Combo(IDC_FONT_SCALE), {200, 150, 100, 90, 80, 66, 50, 33});
    fields_.Real(IDC_FONT_SCALE, &style_->scale, 0, kSmallestSize, kLargestScale);
    fields_.Real(IDC_FONT_SPACING, &style_->char_space, 1, -kLargestSize, kLargestSize);
  }

  CTextStyle* style_;
};

class CFontDialog final : public CLiveDialog {
 public:
  CFontDialog(const TextStyleValues& values, const CFontSpec& spec)
      : CLiveDialog(IDD_FONT), style{values}, font(spec) {}

  CTextStyle style;
  CFontSpec font;

 private:
  void InitControls() override {
    Picture().SetIcon(IDI_FONT);
    BindFace();
    CreateTabs(tabs_);
    appearance_.CreateModeless(*this);
    spacing_.CreateModeless(*this);
    tabs_.AddTab(appearance_, L"Appearance");
    tabs_.AddTab(spacing_, L"Character Spacing");
    tabs_.SelectTab(0);
    sample_.Subclass(Item(IDC_LIVE_PREVIEW));
    sample_.Update(&style, &font, nullptr, TextSampleMode::kSingleLine);
  }

  // A face that is not installed heads the list.
  void BindFace() {
    const CComboBox list = Combo(IDC_FONT_FACE);
    const FaceSet faces = ListFaces();
    if (!faces.contains(font.name)) list.Add(font.name);
    for (const std::wstring& face : faces) list.Add(face);
    fields_.Custom([=, this] { list.SelectText(font.name); },
                   [=] { return std::to_wstring(list.Selection()); },
                   [=, this] {
                     font.name = list.EntryText(list.Selection());
                     return true;
                   });
  }

  void RefreshPreview() override { sample_.Refresh(); }

  CTabStrip tabs_;
  CFontAppearancePage appearance_{&style, &font};
  CFontSpacingPage spacing_{&style};
  CTextSamplePreview sample_;
};

}  // namespace

bool Ui_RunFontDialog(TextStyleValues* style, CFontSpec* font) {
  CFontDialog dialog(*style, *font);
  if (dialog.RunModal() != IDOK) return false;
  *style = dialog.style;
  *font = dialog.font;
  return true;
}
