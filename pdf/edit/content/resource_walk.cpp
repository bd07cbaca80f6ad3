#include "pdf/edit/content/resource_walk.h"

#include "base/scope_exit.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/model/page.h"

void CResourceWalk::WalkPage(CPdfIndirectObject* page) {
  if (!page->Dictionary()) return;
  std::vector<CPdfDictionary*> queue = {CPdfPage(*page->Dictionary()).GetResources()};
  for (size_t i = 0; i < queue.size(); ++i) {
    if (!queue[i]) continue;
    CPdfDictionary* entries = queue[i]->Get(category_).AsDictionary();
    if (entries && reported_.insert(entries).second) {
      for (CPdfDictEntry& entry : *entries) callback_(entry.value);
    }
    const CPdfDictionary* objects = queue[i]->Get("XObject").AsDictionary();
    if (!objects || !entered_.insert(objects).second) continue;
    for (const CPdfDictEntry& entry : *objects) {
      if (const CPdfDictionary* object = entry.value.AsDictionary()) {
        queue.push_back(object->Get("Resources").AsDictionary());
      }
    }
  }
}

ErrCode Pdf_WalkResourceFonts(std::span<CPdfIndirectObject* const> pages, CProgress& progress,
                              CResourceWalk::Callback callback) {
  progress.Begin(static_cast<uint32_t>(pages.size()));
  const CScopeExit end([&] { progress.End(); });
  CResourceWalk walk("Font", std::move(callback));
  for (CPdfIndirectObject* page : pages) {
    if (!progress.Step()) return kErrEditCancelled;
    walk.WalkPage(page);
  }
  return kOk;
}

const CPdfObject& Edt_FindResource(const CPdfDictionary* resources, std::string_view category,
                                   std::string_view name) {
  const CPdfDictionary* entries = resources ? resources->Get(category).AsDictionary() : nullptr;
  return entries ? entries->Get(name) : Pdf_MissingValue();
}
