#include "converter/driver/driver_preferences.h"

#include "base/win/dispatch.h"
#include "converter/driver/driver_keys.h"
#include "converter/driver/preferences_interface.h"

// After windows.h.
#include <ole2.h>

namespace {

// The driver gives these their meaning.
constexpr LONG kEverything = -1;
constexpr LONG kDialogOptions = 0x2002;

CVariant ProfileName() { return WStringView(kDriverProfileName); }

}  // namespace

CDriverPreferences::CDriverPreferences() {
  CLSID class_id;
  IUnknown* unknown = nullptr;
  if (FAILED(CLSIDFromProgID(L"pdfqvctrl.PdfPrinterPreferences", &class_id)) ||
      FAILED(CoCreateInstance(class_id, nullptr,
                              CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_PPV_ARGS(&unknown)))) {
    return;
  }
  if (SUCCEEDED(OleRun(unknown))) {
    unknown->QueryInterface(kIidPrinterPreferences, reinterpret_cast<void**>(&object_));
  }
  unknown->Release();
  if (object_) object_->LoadProfile(kEverything, ProfileName().Get().bstrVal);
}

CDriverPreferences::~CDriverPreferences() {
  if (object_) object_->Release();
}

void CDriverPreferences::Edit(uint32_t language_id) const {
  object_->SetFirstDialogOption(kEverything);
  object_->SetSecondDialogOption(kDialogOptions);
  LONG confirmed = 0;
  if (SUCCEEDED(object_->ShowDialog(language_id, &confirmed)) && confirmed == 1) {
    object_->StoreProfile(kEverything, ProfileName().Get().bstrVal);
  }
}
