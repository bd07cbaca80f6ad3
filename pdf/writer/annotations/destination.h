#pragma once

#include <array>
#include <string>

enum class PdfDestinationKind {
  kKeepView,
  kXyz,  // left, top, zoom in percent
  kFit,
  kFitH,  // top
  kFitV,  // left
  kFitR,  // left, bottom, right, top
  kFitB,
  kFitBH,  // top
  kFitBV,  // left
  kTop,    // top
};

struct PdfWriterDestination {
  PdfDestinationKind kind = PdfDestinationKind::kKeepView;
  std::array<double, 4> values{};
};

// What follows the page in an explicit destination; empty for an unknown kind.
std::string Wrt_WriteDestination(const PdfWriterDestination& destination);
