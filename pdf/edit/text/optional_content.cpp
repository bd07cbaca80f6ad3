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

// A visibility expression is a group, or an array of And, Or or Not and the expressions it
// joins; it decides in place of a membership's groups and policy. One that cannot be read, or
// that nests beyond any sensible depth, shows its content.
std::optional<bool> COptionalContent::Shows(const CPdfObject& expression, int depth) const {
  if (const CPdfDictionary* group = expression.AsDictionary()) return !IsOff(group);
  const CPdfArray* array = expression.AsArray();
  if (!array || array->size() < 2 || depth > kMaxExpressionDepth) return std::nullopt;
  const std::string_view op = array->Get(0).AsName().value_or("");
  if (op == "Not") {
    const std::optional<bool> shown = Shows(array->Get(1), depth + 1);
    return shown ? std::optional<bool>(!*shown) : std::nullopt;
  }
  if (op != "And" && op != "Or") return std::nullopt;
  bool any = false;
  bool all = true;
  bool read = false;
  for (size_t i = 1; i < array->size(); ++i) {
    const std::optional<bool> shown = Shows(array->Get(i), depth + 1);
    if (!shown) continue;
    read = true;
    any = any || *shown;
    all = all && *shown;
  }
  if (!read) return std::nullopt;
  return op == "And" ? all : any;
}

// A membership dictionary shows its content as its visibility expression says where it has one,
// and otherwise as its policy says, by whether any or all of its groups are on or off; one of no
// groups hides nothing.
bool COptionalContent::Hides(const CPdfObject& properties) const {
  const CPdfDictionary* dictionary = properties.AsDictionary();
  if (!dictionary) return false;
  if (dictionary->Get("Type").AsName() != "OCMD") return IsOff(dictionary);
  if (const std::optional<bool> shown = Shows(dictionary->Get("VE"), 0)) return !*shown;
  const std::vector<const CPdfDictionary*> groups = GroupsOf(dictionary->Get("OCGs"));
  if (groups.empty()) return false;
  const auto off = [this](const CPdfDictionary* group) { return IsOff(group); };
  const std::string_view policy = dictionary->Get("P").AsName().value_or("AnyOn");
  if (policy == "AllOn") return std::ranges::any_of(groups, off);
  if (policy == "AnyOff") return std::ranges::none_of(groups, off);
  if (policy == "AllOff") return !std::ranges::all_of(groups, off);
  return std::ranges::all_of(groups, off);
}
