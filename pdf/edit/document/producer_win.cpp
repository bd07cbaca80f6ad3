#include "pdf/edit/document/producer.h"

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/win/windows.h"

namespace {

WString GetFileVersion(const wchar_t* module) {
  Bytes info(GetFileVersionInfoSizeW(module, nullptr));
  void* value = nullptr;
  UINT size = 0;
  if (info.empty() ||
      !GetFileVersionInfoW(module, 0, static_cast<DWORD>(info.size()), info.data()) ||
      !VerQueryValueW(info.data(), LR"(\VarFileInfo\Translation)", &value, &size) || size < 4) {
    return L"3.5";
  }
  const auto* language = static_cast<const WORD*>(value);
  const WString name =
      Str_Format(LR"(\StringFileInfo\%04x%04x\FileVersion)", language[0], language[1]);
  return VerQueryValueW(info.data(), name.c_str(), &value, &size)
             ? static_cast<const wchar_t*>(value)
             : L"3.5";
}

}  // namespace

const WString& Edt_GetProducer() {
  static const WString kProducer = [] {
    wchar_t module[4 * MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, std::size(module) - 1);
    return Str_Format(L"PDF-Ambrix (%s v%s) (Windows)", Path_FileName(module),
                      GetFileVersion(module));
  }();
  return kProducer;
}
