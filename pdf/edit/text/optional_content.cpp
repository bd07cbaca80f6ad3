#include "pdf/edit/text/optional_content.h"

#include <algorithm>

#include "pdf/objects/model/array.h"

namespace {

std::vector<const CPdfDictionary*> GroupsOf(const CPdfObject& value) {
  std::vector<const CPdfDictionary*> groups;
  if (const CPdfArray* array = value.AsArray()) {
    for (size_t i = 0; i < array->size(); ++i) {
      if (const CPdfDictionary* group = array->Get(i).AsDictionary()) groups.push_back(group);
    }
  } else if (const CPdfDictionary* group = value.AsDictionary()) {
    groups.push_back(group);
  }
  return groups;
}

}  // namespace

COptionalContent::COptionalContent(const CPdfDictionary* catalog) {
  const CPdfDictionary* properties =
      catalog ? catalog->Get("OCProperties").AsDictionary() : nullptr;
  const CPdfDictionary* configuration = properties ? properties->Get("D").AsDictionary() : nullptr;
  if (!configuration) return;
  all_off_ = configuration->Get("BaseState").AsName() == "OFF";
  on_ = GroupsOf(configuration->Get("ON"));
  off_ = GroupsOf(configuration->Get("OFF"));
}

bool COptionalContent::IsOff(const CPdfDictionary* group) const {
  if (std::ranges::find(off_, group) != off_.end()) return true;
  return all_off_ && std::ranges::find(on_, group) == on_.end();
}

// A membership dictionary shows its content as its policy says, by whether any or all of its
// groups are on or off; one of no groups hides nothing.
bool COptionalContent::Hides(const CPdfObject& properties) const {
  const CPdfDictionary* dictionary = properties.AsDictionary();
  if (!dictionary) return false;
  if (dictionary->Get("Type").AsName() != "OCMD") return IsOff(dictionary);
  const std::vector<const CPdfDictionary*> groups = GroupsOf(dictionary->Get("OCGs"));
  if (groups.empty()) return false;
  const auto off = [this](const CPdfDictionary* group) { return IsOff(group); };
  const std::string_view policy = dictionary->Get("P").AsName().value_or("AnyOn");
  if (policy == "AllOn") return std::ranges::any_of(groups, off);
  if (policy == "AnyOff") return std::ranges::none_of(groups, off);
  if (policy == "AllOff") return !std::ranges::all_of(groups, off);
  return std::ranges::all_of(groups, off);
}
