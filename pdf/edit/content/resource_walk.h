#pragma once

#include <functional>
#include <unordered_set>

#include "base/progress.h"
#include "pdf/objects/model/dictionary.h"

// Visits resource dictionaries and those of their XObjects, each only once however many pages and
// forms share it.
class CResourceWalk {
 public:
  using Callback = std::function<void(CPdfObject& entry)>;

  // The callback gets the entries of this category, such as "Font", and may replace them.
  CResourceWalk(std::string_view category, Callback callback)
      : category_(category), callback_(std::move(callback)) {}

  void WalkPage(CPdfIndirectObject* page);

 private:
  std::string_view category_;
  Callback callback_;
  std::unordered_set<const CPdfDictionary*> reported_;
  std::unordered_set<const CPdfDictionary*> entered_;
};

// Walks the fonts of all pages as one run of the progress, a step a page.
ErrCode Pdf_WalkResourceFonts(std::span<CPdfIndirectObject* const> pages, CProgress& progress,
                              CResourceWalk::Callback callback);

// The entry of that name in a category of the resources, which may be null.
const CPdfObject& Edt_FindResource(const CPdfDictionary* resources, std::string_view category,
                                   std::string_view name);
