// The PDFE_ functions for document information and viewer settings.

#include <algorithm>

#include "pdf/edit/document/edit_document.h"

namespace {

using Names = std::span<const std::string_view>;

// In the order of the enumerations and flag bits.
constexpr std::string_view kInfoKeys[] = {"Title",   "Subject",  "Author",       "Keywords",
                                          "Creator", "Producer", "CreationDate", "ModDate"};
constexpr std::string_view kLayouts[] = {"SinglePage", "OneColumn", "TwoColumnLeft",
                                         "TwoColumnRight"};
constexpr std::string_view kModes[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
constexpr std::string_view kViewerSwitches[] = {"HideToolbar", "HideMenubar",  "HideWindowUI",
                                                "FitWindow",   "CenterWindow", "DisplayDocTitle"};
constexpr std::string_view kExitModes[] = {"UseNone", "UseOutlines", "UseThumbs", "UseOC"};

// 0 for an unknown name.
uint32_t IndexOf(Names names, const CPdfObject& value) {
  const auto name = std::ranges::find(names, value.AsName().value_or(""));
  return name == names.end() ? 0 : static_cast<uint32_t>(name - names.begin());
}

template <typename Choice>
ErrCode GetChoice(CPdfEditDocument* document, std::string_view key, Names names, Choice* choice) {
  if (!choice) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    const CPdfObject& value = document->Pdf().Catalog()->Get(key);
    *choice = static_cast<Choice>(IndexOf(names, value));
    return value.AsName() ? kOk : kWarnEditNotSet;
  });
}

ErrCode SetChoice(CPdfEditDocument* document, std::string_view key, Names names, size_t choice) {
  if (choice >= names.size()) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    document->Pdf().Catalog()->Set(key, CPdfObject::Name(names[choice]));
    return kOk;
  });
}

}  // namespace

ErrCode PDFE_GetInfo(CPdfEditDocument* document, EditInfoKey key, WString* text) {
  if (!text || static_cast<size_t>(key) >= std::size(kInfoKeys)) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    text->clear();
    const CPdfDictionary* info = document->Pdf().Trailer().Get("Info").AsDictionary();
    if (!info) return kWarnEditNoInfo;
    if (const CPdfString* value = info->Get(kInfoKeys[static_cast<size_t>(key)]).AsString())
      *text = value->GetText();
    return text->empty() ? kWarnEditNotSet : kOk;
  });
}

ErrCode PDFE_SetInfo(CPdfEditDocument* document, EditInfoKey key, WStringView text) {
  if (static_cast<size_t>(key) >= std::size(kInfoKeys)) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    document->SetInfo(kInfoKeys[static_cast<size_t>(key)], text);
    return kOk;
  });
}

ErrCode PDFE_GetOtherInfo(CPdfEditDocument* document,
                          std::vector<std::pair<std::string, WString>>* entries) {
  if (!entries) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    entries->clear();
    const CPdfDictionary* info = document->Pdf().Trailer().Get("Info").AsDictionary();
    if (!info) return kOk;
    for (const auto& [key, value] : *info) {
      const CPdfString* text = value.AsString();
      if (text && std::ranges::find(kInfoKeys, key) == std::end(kInfoKeys))
        entries->emplace_back(key, text->GetText());
    }
    return kOk;
  });
}

ErrCode PDFE_SetOtherInfo(CPdfEditDocument* document, std::string_view key, WStringView text) {
  if (key.empty() || std::ranges::find(kInfoKeys, key) != std::end(kInfoKeys))
    return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    document->SetInfo(key, text);
    return kOk;
  });
}

ErrCode PDFE_GetPageLayout(CPdfEditDocument* document, EditPageLayout* layout) {
  return GetChoice(document, "PageLayout", kLayouts, layout);
}

ErrCode PDFE_SetPageLayout(CPdfEditDocument* document, EditPageLayout layout) {
  return SetChoice(document, "PageLayout", kLayouts, static_cast<size_t>(layout));
}

ErrCode PDFE_GetPageMode(CPdfEditDocument* document, EditPageMode* mode) {
  return GetChoice(document, "PageMode", kModes, mode);
}

ErrCode PDFE_SetPageMode(CPdfEditDocument* document, EditPageMode mode) {
  return SetChoice(document, "PageMode", kModes, static_cast<size_t>(mode));
}

ErrCode PDFE_GetViewerPreferences(CPdfEditDocument* document, uint32_t* flags) {
  if (!flags) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    *flags = 0;
    const CPdfDictionary* viewer =
        document->Pdf().Catalog()->Get("ViewerPreferences").AsDictionary();
    if (!viewer) return kWarnEditNotSet;
    for (size_t bit = 0; bit < std::size(kViewerSwitches); ++bit) {
      if (viewer->Get(kViewerSwitches[bit]).AsBoolean() == true) *flags |= 1u << bit;
    }
    if (viewer->Get("Direction").AsName() == "R2L") *flags |= kEditViewerRightToLeft;
    *flags |= IndexOf(kExitModes, viewer->Get("NonFullScreenPageMode")) * kEditViewerExitToOutlines;
    return kOk;
  });
}

ErrCode PDFE_SetViewerPreferences(CPdfEditDocument* document, uint32_t flags) {
  return Edt_WithOpenDocument(document, [&] {
    CPdfDictionary& catalog = *document->Pdf().Catalog();
    CPdfDictionary& viewer = catalog.EnsureDictionary("ViewerPreferences");
    for (size_t bit = 0; bit < std::size(kViewerSwitches); ++bit) {
      const bool is_on = (flags >> bit & 1) != 0;
      if (is_on || viewer.Has(kViewerSwitches[bit]))
        viewer.Set(kViewerSwitches[bit], CPdfObject::Boolean(is_on));
    }
    const bool is_right_to_left = (flags & kEditViewerRightToLeft) != 0;
    if (is_right_to_left || viewer.Has("Direction"))
      viewer.Set("Direction", CPdfObject::Name(is_right_to_left ? "R2L" : "L2R"));
    viewer.Remove("NonFullScreenPageMode");
    if (const uint32_t mode = (flags & kEditViewerExitToLayers) / kEditViewerExitToOutlines) {
      viewer.Set("NonFullScreenPageMode", CPdfObject::Name(kExitModes[mode]));
    }
    if (viewer.empty()) catalog.Remove("ViewerPreferences");
    return kOk;
  });
}
