#pragma once

#include <array>
#include <map>
#include <string>

#include "pdf/writer/output/writer_object.h"

enum PdfProcSet : uint32_t {
  kProcSetImageB = 1,
  kProcSetImageC = 2,
  kProcSetImageI = 4,
  kProcSetText = 8,
};

enum class PdfResourceKind { kFont, kXObject, kColorSpace, kPattern, kShading, kExtGState };

// The objects that one content refers to, by name. They belong to the document, and a name means
// the same object throughout it.
class CPdfResourceSet {
 public:
  void Use(PdfResourceKind kind, const std::string& name, CPdfWriterObject& object) {
    members_[kind].try_emplace(name, &object);
  }
  void AddProcSets(uint32_t proc_sets) { proc_sets_ |= proc_sets; }
  uint32_t ProcSets() const { return proc_sets_; }

  ErrCode WriteObjects(CPdfSerializer& serializer) const;
  // The Resources entry of the open object.
  void WriteEntry(CPdfSerializer& serializer) const;

 private:
  std::map<PdfResourceKind, std::map<std::string, CPdfWriterObject*>> members_;
  uint32_t proc_sets_ = 0;
};
