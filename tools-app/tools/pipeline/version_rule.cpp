#include "tools-app/tools/pipeline/version_rule.h"

#include "base/text/format.h"
#include "lang/lang_manager.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"

bool CVersionRule::Raise(GeneralOptions* general, int32_t needed, WStringView feature) {
  if (general->version >= needed) return false;
  general->version = needed;
  if (named_.insert(WString(feature)).second) {
    listener_.ReportWarning(kWarnAppVersionRaised, kKeyDocumentGeneralVersion,
                            Str_Format(Lang_Translate(W("%s needs PDF %d.%d.")),
                                       Lang_Translate(feature), needed >> 4, needed & 0xF));
  }
  return true;
}
