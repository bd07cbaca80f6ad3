#pragma once

#include <variant>

#include "pdf/writer/annotations/annotation.h"
#include "pdf/writer/annotations/destination.h"

class CPdfWriterDocument;

class CPdfLinkAnnotation final : public CPdfAnnotation {
 public:
  explicit CPdfLinkAnnotation(const CPdfWriterDocument& document) : document_(document) {}

  ErrCode SetUriTarget(const PdfwRect& rect, std::string_view uri);
  void SetGoToTarget(const PdfwRect& rect, size_t page_index,
                     const PdfWriterDestination& destination);
  ErrCode SetLaunchTarget(const PdfwRect& rect, WStringView file, WStringView parameters,
                          bool print);

  // A Windows path in PDF's notation.
  static WString MakeFileSpec(WStringView path);

  std::unique_ptr<CPdfAnnotation> Clone() const override;
  bool IsValid() const override;
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  struct GoTo {
    size_t page_index;
    PdfWriterDestination destination;
  };
  struct Launch {
    WString file;
    WString parameters;
    bool print;
  };

  void WriteAction(CPdfSerializer& serializer, const std::string& uri) const;
  void WriteAction(CPdfSerializer& serializer, const GoTo& target) const;
  void WriteAction(CPdfSerializer& serializer, const Launch& target) const;

  const CPdfWriterDocument& document_;
  std::variant<std::string, GoTo, Launch> target_;
};
