#include "tools-app/model/items/document_password.h"

#include "base/text/unicode.h"
#include "pdf/edit/pdfe_errors.h"
#include "tools-app/model/records/security_settings.h"

ErrCode Tool_SetDocumentPassword(CPdfEditDocument* document, WStringView password) {
  const std::optional<std::string> encoded = Tool_PdfPasswordBytes(password);
  ErrCode code = encoded ? PDFE_SetPassword(document, *encoded) : kErrEditWrongPassword;
  if (Err_Succeeded(code)) return code;
  // Only a password that the code page holds as it was typed.
  const std::string ansi = Str_WideToAnsi(password);
  if (ansi != encoded && Str_AnsiToWide(ansi) == password) code = PDFE_SetPassword(document, ansi);
  return code;
}
