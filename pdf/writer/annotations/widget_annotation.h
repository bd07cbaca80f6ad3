#pragma once

#include "pdf/writer/annotations/annotation.h"

class CPdfFormField;

enum class PdfHighlightMode { kNone, kInvert, kOutline, kPush };

// How a field shows on a page. A field's only widget shares one dictionary with it.
class CPdfWidgetAnnotation final : public CPdfAnnotation {
 public:
  struct Look {
    static constexpr uint32_t kNoBorder = 0;
    static constexpr uint32_t kNoBackground = 0xFFFFFF;

    PdfHighlightMode highlight = PdfHighlightMode::kInvert;
    int rotation = 0;
    uint32_t border_color = kNoBorder;
    uint32_t background_color = kNoBackground;
    std::string state_name;
  };

  explicit CPdfWidgetAnnotation(CPdfFormField& field) : field_(field) {}

  std::unique_ptr<CPdfAnnotation> Clone() const override;
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  void WriteCharacteristics(CPdfSerializer& serializer) const;

  CPdfFormField& field_;
  Look look_;
};
