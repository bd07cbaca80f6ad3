#pragma once

#include "pdf/edit/pdfe_extract.h"
#include "pdf/objects/model/page.h"

// What an interpreter needs of a page.
struct PageContent {
  // A content stream that cannot be decoded is left out, and `lost` tells why.
  ErrCode Read(CPdfIndirectObject* page);

  CPdfDictionary* resources = nullptr;
  CPdfMatrix rotation;  // from the page's own space to the page as it is shown
  size_t stream_count = 0;
  Bytes data;
  // The failure of the first content stream that was left out; its subject names the filter.
  ErrCode lost = kOk;
  // Whether a content stream ends early, its data damaged or cut; what came before is kept.
  bool cut = false;
};

// What a tool says of a page whose content, or a form's, ends early.
ErrCode Edt_ContentEndsEarly();

inline PlacementMatrix Edt_ToPlacement(const CPdfMatrix& m) {
  return {m.a, m.b, m.c, m.d, m.e, m.f};
}
