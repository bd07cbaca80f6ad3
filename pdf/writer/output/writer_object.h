#pragma once

#include "base/error.h"

class CPdfSerializer;

// Something that becomes an indirect object. Its number belongs to the serialiser, so that a save
// leaves no trace in the document.
class CPdfWriterObject {
 public:
  CPdfWriterObject() = default;
  CPdfWriterObject(const CPdfWriterObject&) = default;
  CPdfWriterObject& operator=(const CPdfWriterObject&) = delete;
  virtual ~CPdfWriterObject() = default;

  // Writes the objects that it needs, then itself. Called through CPdfSerializer::WriteOnce.
  virtual ErrCode Write(CPdfSerializer& serializer) = 0;
};
