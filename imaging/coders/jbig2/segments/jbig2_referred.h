#pragma once

#include <memory>

#include "imaging/coders/jbig2/coding/jbig2_generic.h"
#include "imaging/coders/jbig2/coding/jbig2_huffman_table.h"

// Dictionaries share the symbols that they pass on.
using Jbig2Symbols = std::vector<std::shared_ptr<const CJbig2Bitmap>>;

struct CJbig2SymbolDictionary {
  Jbig2Symbols exported;
  // Empty unless the dictionary retains them.
  Jbig2Contexts generic_contexts;
  Jbig2Contexts refinement_contexts;
};

struct CJbig2PatternDictionary {
  std::vector<CJbig2Bitmap> patterns;  // at least one
};

// What a segment gets from those it refers to.
struct Jbig2Referred {
  Jbig2Symbols symbols;
  const CJbig2SymbolDictionary* last_dictionary = nullptr;
  const CJbig2PatternDictionary* patterns = nullptr;
  const CJbig2Bitmap* region = nullptr;
  std::vector<const CJbig2HuffmanTable*> tables;
};
