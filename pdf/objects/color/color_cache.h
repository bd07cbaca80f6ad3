#pragma once

#include <unordered_map>

#include "pdf/objects/color/color_space.h"
#include "pdf/objects/functions/function.h"

// Owns the colour spaces and functions of a document. Equal definitions share one object, and a
// definition that builds on itself is refused.
class CPdfColorCache {
 public:
  // A device space or Pattern; null for any other name.
  const CPdfColorSpace* GetColorSpaceByName(std::string_view name);
  // From a name or an array.
  ErrCode LoadColorSpace(const CPdfObject& value, const CPdfColorSpace** space);
  ErrCode FindOrCreateFunction(const CPdfObject& definition, const CPdfFunction** function);

 private:
  template <typename T>
  struct Entry {
    std::unique_ptr<T> object;
    ErrCode code = kErrPdfBadValue;  // also while the object is being made
  };
  // By the text of the definition.
  template <typename T>
  using Table = std::unordered_map<std::string, Entry<T>>;

  template <typename T, typename Create>
  ErrCode FindOrCreate(Table<T>* table, const CPdfObject& definition, const T** object,
                       Create create);

  Table<CPdfColorSpace> spaces_;
  Table<CPdfFunction> functions_;
  std::unordered_map<CPdfIndirectObject*, uint32_t> object_ids_;
  int depth_ = 0;
};
