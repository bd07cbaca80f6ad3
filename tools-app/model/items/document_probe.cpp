#include <utility>

#include "base/text/unicode.h"
#include "pdf/edit/pdfe.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/document_password.h"

namespace {

// Tries the password that opened the file before, then asks until one is accepted.
ErrCode Unlock(CPdfEditDocument* engine, CDocumentItem& item,
               const DocumentPasswordCallback& ask_password) {
  WString password = item.options.security.open_password;
  // The empty password was tried on opening.
  bool refused = !password.empty();
  while (password.empty() || Err_Failed(Tool_SetDocumentPassword(engine, password))) {
    if (!ask_password || !ask_password(item.path.Path(), refused, &password))
      return kErrEditPasswordRequired;
    refused = true;
    if (!password.empty() && password.back() == 0) password.pop_back();
  }
  item.options.security.open_password = password;
  return PDFE_FinishOpen(engine);
}

CDocumentOptions ReadOptions(CPdfEditDocument* engine) {
  CDocumentOptions options;
  PDFE_GetVersion(engine, &options.general.version);
  PDFE_GetViewerPreferences(engine, &options.general.viewer_flags);
  DocumentInfo& info = options.info;
  const std::pair<EditInfoKey, WString*> entries[] = {
      {EditInfoKey::kTitle, &info.title},     {EditInfoKey::kSubject, &info.subject},
      {EditInfoKey::kAuthor, &info.author},   {EditInfoKey::kKeywords, &info.keywords},
      {EditInfoKey::kCreator, &info.creator}, {EditInfoKey::kProducer, &info.producer}};
  for (const auto& [key, text] : entries) info.present |= PDFE_GetInfo(engine, key, text) == kOk;
  int key_length = 0;
  uint32_t permissions = 0;
  const bool encrypted = PDFE_GetSecurity(engine, &key_length, &permissions) == kOk;
  options.security.Set(encrypted, {}, {}, key_length, permissions);
  return options;
}

}  // namespace

bool CDocumentItem::QueryDocumentInfo(const DocumentPasswordCallback& ask_password, bool force) {
  if (!force && options_as_read && (probe_flags & kProbeRead)) return true;
  CPageList& pages = Tool_GetPageList(*this);
  pages.stored_page_count = 0;
  options_as_read = std::make_shared<const CDocumentOptions>();

  PdfEditDocumentPtr engine;
  ErrCode result = PDFE_CreateDocument(&engine);
  if (Err_Succeeded(result)) result = PDFE_OpenFile(engine.get(), path.Path());
  if (result == kErrEditPasswordRequired) result = Unlock(engine.get(), *this, ask_password);
  uint32_t outcome = result == kErrEditPasswordRequired ? kProbeNeedsPassword : kProbeFailed;
  if (Err_Succeeded(result)) {
    outcome = kProbeRead;
    PDFE_CountPages(engine.get(), &pages.stored_page_count);
    options_as_read = std::make_shared<const CDocumentOptions>(ReadOptions(engine.get()));
  }
  if (std::exchange(probe_flags, outcome) != outcome) pages.SetText({});
  return outcome == kProbeRead;
}
