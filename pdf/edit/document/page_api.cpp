// The PDFE_ functions for the attributes of pages.

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/objects/model/page.h"

namespace {

constexpr std::string_view kBoxKeys[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
constexpr std::string_view kBorderStyles = "SDBIU";

CPdfArray ToArray(const EditRect& rect) {
  return PdfRect{rect.left, rect.bottom, rect.right, rect.top}.Normalised().ToArray();
}

CPdfDictionary MakeBorderStyle(const LinkStyleRecord& style) {
  CPdfDictionary border;
  if (style.border_width != 1) border.Set("W", CPdfObject::Real(style.border_width));
  if (style.border_style != EditBorderStyle::kSolid) {
    border.Set("S",
               CPdfObject::Name(kBorderStyles.substr(static_cast<size_t>(style.border_style), 1)));
  }
  if (style.border_style == EditBorderStyle::kDashed) {
    for (const double dash : style.dashes)
      border.EnsureArray("D").push_back(CPdfObject::Real(dash));
  }
  return border;
}

CPdfDictionary MakeLink(const EditRect& rect, std::string_view uri, const LinkStyleRecord& style) {
  CPdfDictionary link = {
      {"Type", CPdfObject::Name("Annot")},
      {"Subtype", CPdfObject::Name("Link")},
      {"Rect", ToArray(rect)},
      {"A", CPdfDictionary{{"S", CPdfObject::Name("URI")}, {"URI", CPdfObject::String(uri)}}},
  };
  if (style.flags != 0) link.Set("F", CPdfObject::Integer(style.flags));
  if (style.opacity < 1) link.Set("CA", CPdfObject::Real(style.opacity));
  if (style.color >> 24 == 0) {
    const auto channel = [&](int shift) { return (style.color >> shift & 0xFF) / 255.0; };
    link.Set("C", CPdfArray::OfReals({channel(0), channel(8), channel(16)}));
  }
  if (CPdfDictionary border = MakeBorderStyle(style); !border.empty())
    link.Set("BS", std::move(border));
  return link;
}

}  // namespace

ErrCode PDFE_GetPageCount(CPdfEditDocument* document, uint32_t* count) {
  if (!count) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    *count = 0;
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    *count = static_cast<uint32_t>(pages->size());
    return kOk;
  });
}

ErrCode PDFE_GetUnreadParts(CPdfEditDocument* document, std::vector<uint32_t>* unread_pages,
                            std::vector<uint32_t>* pages_lacking_content) {
  if (!unread_pages || !pages_lacking_content) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    *unread_pages = document->UnreadPages();
    *pages_lacking_content = document->PagesWithoutSomeContent();
    return kOk;
  });
}

ErrCode PDFE_GetCutContentPages(CPdfEditDocument* document, std::vector<uint32_t>* pages) {
  if (!pages) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    RETURN_IF_FAILED(document->GetCutContentPages(pages));
    return pages->empty() ? kOk : Edt_ContentEndsEarly();
  });
}

ErrCode PDFE_GetCutDrawings(CPdfEditDocument* document, std::vector<uint32_t>* pages,
                            std::vector<uint32_t>* objects) {
  if (!pages || !objects) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    RETURN_IF_FAILED(document->GetCutDrawingPages(pages));
    objects->assign(document->CutObjects().begin(), document->CutObjects().end());
    if (pages->empty() && objects->empty()) return kOk;
    return Err_FailWith(
        kWarnEditLeftOut,
        "a form, picture or font that it draws ends early, and is kept as the file holds it");
  });
}

ErrCode PDFE_CountPages(CPdfEditDocument* document, uint32_t* count) {
  if (!count) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    const CPdfDictionary* root = document->Pdf().Catalog()->Get("Pages").AsDictionary();
    const std::optional<double> claimed = root ? root->Get("Count").AsNumber() : std::nullopt;
    *count = ClampCast<uint32_t>(claimed.value_or(0));
    return claimed ? kOk : kErrPdfBadStructure;
  });
}

ErrCode PDFE_GetPageBox(CPdfEditDocument* document, uint32_t page, EditPageBox box,
                        EditRect* rect) {
  if (!rect || static_cast<size_t>(box) >= std::size(kBoxKeys)) return kErrEditInvalidArgument;
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    PdfRect found;
    RETURN_IF_FAILED(CPdfPage(dictionary).GetBox(kBoxKeys[static_cast<size_t>(box)], &found));
    *rect = {found.x0, found.y1, found.x1, found.y0};
    return kOk;
  });
}

ErrCode PDFE_SetPageBox(CPdfEditDocument* document, uint32_t page, EditPageBox box,
                        const EditRect& rect) {
  if (static_cast<size_t>(box) >= std::size(kBoxKeys)) return kErrEditInvalidArgument;
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    dictionary.Set(kBoxKeys[static_cast<size_t>(box)], ToArray(rect));
    return kOk;
  });
}

ErrCode PDFE_GetPageRotation(CPdfEditDocument* document, uint32_t page, int* degrees) {
  if (!degrees) return kErrEditInvalidArgument;
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    return CPdfPage(dictionary).GetRotate(degrees);
  });
}

ErrCode PDFE_SetPageRotation(CPdfEditDocument* document, uint32_t page, int degrees) {
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    dictionary.Set("Rotate", CPdfObject::Integer(degrees / 90 * 90));
    return kOk;
  });
}

ErrCode PDFE_AddLink(CPdfEditDocument* document, uint32_t page, const EditRect& rect,
                     std::string_view uri, const LinkStyleRecord& style) {
  if (static_cast<size_t>(style.border_style) >= kBorderStyles.size())
    return kErrEditInvalidArgument;
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    CPdfIndirectObject* link = document->Pdf().NewObject(MakeLink(rect, uri, style));
    Pdf_GetOwnArray(dictionary, "Annots").push_back(CPdfObject::Reference(link));
    return kOk;
  });
}
