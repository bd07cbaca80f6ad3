#include "pdf/edit/document/producer.h"

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/win/version_resource.h"
#include "base/win/windows.h"

const WString& Edt_GetProducer() {
  static const WString kProducer = [] {
    wchar_t module[4 * MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, std::size(module) - 1);
    const WString version = Sys_GetVersionText(L"FileVersion");
    return Str_Format(L"PDF-Ambrix (%s v%s) (Windows)", Path_FileName(module),
                      version.empty() ? L"3.5" : version);
  }();
  return kProducer;
}
