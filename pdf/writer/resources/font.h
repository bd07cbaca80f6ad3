#pragma once

#include <memory>

#include "pdf/fonts/font_runs.h"
#include "pdf/writer/output/writer_object.h"

struct PdfFontOptions {
  bool embed = false;
  bool subset = false;
  bool to_unicode = false;
};

// One font program in a document, with the codes that were drawn. Each of its two forms is a font
// dictionary with an id of its own.
class CPdfFont {
 public:
  // The options are read when the font is written, and outlive it.
  CPdfFont(std::shared_ptr<const CFontProgram> program, int first_id,
           const PdfFontOptions& options);
  CPdfFont(const CPdfFont&) = delete;
  CPdfFont& operator=(const CPdfFont&) = delete;

  const CFontProgram& Program() const { return *program_; }
  const FontInfo& Info() const { return program_->Info(); }
  int Id(FontForm form = FontForm::kOneByte) const {
    return form == FontForm::kOneByte ? first_id_ : first_id_ + 1;
  }
  CPdfWriterObject& Dictionary(FontForm form) { return dictionaries_[IndexOf(form)]; }

  void MarkUsed(std::span<const FontCode> codes);

 private:
  // One of the objects that a form of the font is written as.
  class Piece final : public CPdfWriterObject {
   public:
    using Writer = ErrCode (CPdfFont::*)(CPdfSerializer&, FontForm);

    Piece(CPdfFont& font, Writer writer, FontForm form)
        : font_(font), writer_(writer), form_(form) {}
    ErrCode Write(CPdfSerializer& serializer) override {
      return (font_.*writer_)(serializer, form_);
    }

   private:
    CPdfFont& font_;
    Writer writer_;
    FontForm form_;
  };

  static size_t IndexOf(FontForm form) { return form == FontForm::kOneByte ? 0 : 1; }

  bool IsEmbedded(FontForm form) const;
  bool IsSubset() const { return options_.subset || !options_.embed; }
  std::string BaseName(FontForm form) const;
  Piece& File(FontForm form);

  ErrCode WriteFile(CPdfSerializer& serializer, FontForm form);
  ErrCode WriteDescriptor(CPdfSerializer& serializer, FontForm form, int number);
  ErrCode WriteDictionary(CPdfSerializer& serializer, FontForm form);
  void WriteSimpleEntries(CPdfSerializer& serializer, int descriptor) const;
  void WriteType0Entries(CPdfSerializer& serializer, int descriptor) const;
  void WriteCidWidths(CPdfSerializer& serializer) const;

  std::shared_ptr<const CFontProgram> program_;
  int first_id_;
  const PdfFontOptions& options_;
  FontUsage usage_;
  Piece dictionaries_[2];
  Piece files_[2];
};
