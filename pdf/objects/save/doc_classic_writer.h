#pragma once

#include "pdf/objects/save/doc_writer.h"

// Saves with a cross-reference table and a trailer.
class CPdfDocClassicWriter final : public CPdfDocWriter {
 private:
  std::string_view ObjectEnd(bool has_stream) const override;
  ErrCode WriteObjects(CPdfIndirectObject* catalog, CPdfIndirectObject* info) override;
  ErrCode WriteCrossReference(CPdfDictionary& trailer) override;
};
