#include "tools-app/panels/pdf/image_class_fields.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"

namespace {

constexpr int kNoControl = 0;
constexpr int kUsualResolutions[] = {72, 96, 100, 150, 200, 300, 400, 500, 600, 1200, 2400};

struct ImageClassControls {
  ImageClassSettings GraphicsSettings::*settings;
  int scale;
  int dpi;
  int method;
  int convert = kNoControl;
  int target = kNoControl;
  int dither = kNoControl;
};

constexpr ImageClassControls kClasses[] = {
    {&GraphicsSettings::color, IDC_IMAGES_COLOR_SCALE, IDC_IMAGES_COLOR_DPI,
     IDC_IMAGES_COLOR_METHOD, IDC_IMAGES_COLOR_CONVERT, IDC_IMAGES_COLOR_TARGET,
     IDC_IMAGES_COLOR_DITHER},
    {&GraphicsSettings::indexed, IDC_IMAGES_INDEXED_SCALE, IDC_IMAGES_INDEXED_DPI,
     IDC_IMAGES_INDEXED_METHOD, IDC_IMAGES_INDEXED_CONVERT, IDC_IMAGES_INDEXED_TARGET,
     IDC_IMAGES_INDEXED_DITHER},
    {&GraphicsSettings::monochrome, IDC_IMAGES_MONO_SCALE, IDC_IMAGES_MONO_DPI,
     IDC_IMAGES_MONO_METHOD},
};

// Lets a check box govern the controls behind it, up to and with `last`.
void EnableRow(CWindowRef box, HWND last) {
  for (CWindowRef control = box; control && control != last;) {
    control = GetWindow(control, GW_HWNDNEXT);
    control.Enable(box.IsChecked());
  }
}

}  // namespace

void Ui_BindImageClassFields(const CDialog& dialog, CFieldBinder& fields,
                             GraphicsSettings* graphics) {
  for (const ImageClassControls& ids : kClasses) {
    ImageClassSettings& settings = graphics->*ids.settings;
    for (const int dpi : kUsualResolutions) dialog.Combo(ids.dpi).Add(std::to_wstring(dpi));
    fields.Check(ids.scale, &settings.scale);
    fields.Int(ids.dpi, &settings.scale_dpi, kLowestScaleDpi, kHighestScaleDpi);
    fields.IndexChoice(ids.method, &settings.scale_method,
                       {L"Linear DownSampling", L"Bilinear DownSampling", L"Bicubic DownSampling"});
    if (ids.convert == kNoControl) continue;
    fields.Check(ids.convert, &settings.convert);
    fields.IndexChoice(ids.target, &settings.convert_method,
                       {L"Grayscale", L"Monochrome", L"Black & White"});
    fields.Check(ids.dither, &settings.dithering);
  }
}

void Ui_UpdateImageClassFields(const CDialog& dialog) {
  for (const ImageClassControls& ids : kClasses) {
    EnableRow(dialog.Item(ids.scale), dialog.Item(ids.method));
    if (ids.convert != kNoControl) EnableRow(dialog.Item(ids.convert), dialog.Item(ids.dither));
  }
}
