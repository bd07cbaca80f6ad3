#pragma once

#include <memory>

#include "pdf/writer/output/writer_object.h"
#include "pdf/writer/pdfw_types.h"

class CPdfForm;

enum PdfAnnotationFlags : uint32_t { kAnnotationPrint = 0x04, kAnnotationLocked = 0x80 };
enum class PdfBorderStyle { kSolid, kDashed, kBeveled, kInset, kUnderline };
enum class PdfAppearanceKind { kNormal, kDown, kRollover };

struct AnnotationStyle {
  uint32_t color = kPdfwNoColor;
  uint32_t flags = 0;
  double border_width = 0;
  PdfBorderStyle border_style = PdfBorderStyle::kSolid;
  std::vector<double> dashes;
};

class CPdfAnnotation : public CPdfWriterObject {
 public:
  const PdfwRect& Rect() const { return rect_; }
  void SetRect(const PdfwRect& rect) { rect_ = rect; }
  void SetStyle(AnnotationStyle style) { style_ = std::move(style); }
  // The form belongs to the document. Several appearances of one kind need names.
  void AddAppearance(CPdfForm& form, PdfAppearanceKind kind, std::string state_name = {});

  virtual std::unique_ptr<CPdfAnnotation> Clone() const = 0;
  // An annotation that is not valid is left out of the file.
  virtual bool IsValid() const { return true; }

 protected:
  // Leaves the object open.
  ErrCode WriteCommon(CPdfSerializer& serializer, std::string_view subtype, uint32_t more_flags);
  void WriteBorder(CPdfSerializer& serializer) const;
  void WriteBorderStyle(CPdfSerializer& serializer) const;

 private:
  struct Appearance {
    CPdfForm* form;
    std::string state_name;
  };

  void WriteAppearances(CPdfSerializer& serializer) const;

  PdfwRect rect_;
  AnnotationStyle style_;
  std::array<std::vector<Appearance>, 3> appearances_;  // by PdfAppearanceKind
};
