#include "pdf/writer/resources/resource_set.h"

#include "pdf/writer/output/serializer.h"

ErrCode CPdfResourceSet::WriteObjects(CPdfSerializer& serializer) const {
  for (const auto& [kind, objects] : members_) {
    for (const auto& [name, object] : objects) RETURN_IF_FAILED(serializer.WriteOnce(*object));
  }
  return kOk;
}

void CPdfResourceSet::WriteEntry(CPdfSerializer& serializer) const {
  constexpr std::string_view kProcSets[] = {"/ImageB", "/ImageC", "/ImageI", "/Text"};
  constexpr std::string_view kKeys[] = {"Font",    "XObject", "ColorSpace",
                                        "Pattern", "Shading", "ExtGState"};
  serializer.WriteText("/Resources<<\n/ProcSet[/PDF");
  for (size_t bit = 0; bit < std::size(kProcSets); ++bit) {
    if (proc_sets_ >> bit & 1) serializer.WriteText(kProcSets[bit]);
  }
  serializer.WriteLine("]");
  for (const auto& [kind, objects] : members_) {
    serializer.PrintLine("/%s <<", kKeys[static_cast<size_t>(kind)]);
    for (const auto& [name, object] : objects) {
      serializer.PrintLine("/%s %d 0 R", name, serializer.NumberOf(*object));
    }
    serializer.WriteLine(">>");
  }
  serializer.WriteLine(">>");
}
