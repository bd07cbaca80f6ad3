#pragma once

#include <string>
#include <unordered_map>

#include "imaging/coders/jbig2/jbig2_bitmap.h"

struct CJbig2Instance {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t symbol = 0;
};

// Splits a page into its 8-connected black components and keeps one symbol for equal ones.
class CJbig2SymbolExtractor {
 public:
  // False for a page that symbols do not suit: a blank one, a mostly black one, or one whose
  // components overlap so much that their boxes cover it many times.
  bool Extract(const CJbig2Bitmap& page);

  // By height, then by width.
  const std::vector<CJbig2Bitmap>& Symbols() const { return symbols_; }
  // By their top rows.
  const std::vector<CJbig2Instance>& Instances() const { return instances_; }

 private:
  struct Run {
    uint32_t y;
    uint32_t left;
    uint32_t right;  // exclusive
  };

  Run TakeRun(uint32_t x, uint32_t y);
  Jbig2Box TakeComponent(uint32_t x, uint32_t y);
  void AddComponent(const Jbig2Box& box);
  void SortSymbols();

  CJbig2Bitmap unvisited_;
  std::vector<Run> runs_;  // of the current component
  std::unordered_map<std::string, uint32_t> symbol_by_shape_;
  std::vector<CJbig2Bitmap> symbols_;
  std::vector<CJbig2Instance> instances_;
};
