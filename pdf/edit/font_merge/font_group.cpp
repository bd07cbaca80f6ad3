#include "pdf/edit/font_merge/font_group.h"

#include <algorithm>

#include "base/text/format.h"
#include "pdf/edit/font_merge/font_dictionaries.h"
#include "pdf/edit/text/font_entries.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

bool ReadToUnicode(CPdfIndirectObject* stream, CCodeTree* tree) {
  bool consistent = true;
  const ErrCode code =
      Edt_ReadToUnicode(stream, [&](uint32_t value, size_t length, WStringView text) {
        if (tree->emplace(Font_MakeCode(value, length), text).first->second != text)
          consistent = false;
      });
  return Err_Succeeded(code) && consistent;
}

// Such names may be found through the post table, which a merged program lacks.
bool NamesGlyphs(const CPdfDictionary& font) {
  const CPdfDictionary* encoding = font.Get("Encoding").AsDictionary();
  return encoding && encoding->Has("Differences");
}

ErrCode NewCompressedStream(CPdfDocument& document, CPdfDictionary dictionary, Bytes data,
                            CPdfIndirectObject** object) {
  RETURN_IF_FAILED(document.NewStreamObject(std::move(dictionary), std::move(data), object));
  return (*object)->Stream()->Recompress();
}

}  // namespace

std::optional<CFontGroup> CFontGroup::Of(CPdfIndirectObject* font, const CPdfFontReader& reader,
                                         const CTrueTypeProgram* program) {
  if (program && NamesGlyphs(*reader.dictionary) && !program->HasUnicodeMap()) return std::nullopt;
  CFontGroup group;
  group.fonts_ = {font};
  group.dictionaries_ = {*font->Dictionary(), std::nullopt, *reader.descriptor};
  if (!reader.IsSimple()) group.dictionaries_.descendant = *reader.dictionary;
  if (reader.to_unicode) {
    if (!ReadToUnicode(reader.to_unicode, &group.to_unicode_)) return std::nullopt;
    group.to_unicode_streams_ = {reader.to_unicode};
  }
  if (program) {
    group.program_ = *program;
    group.font_files_ = {reader.font_file};
  }
  return group;
}

bool CFontGroup::Dictionaries::Merge(const Dictionaries& other) {
  if (!Edt_MergeDescriptors(&descriptor, other.descriptor)) return false;
  if (!descendant) return Edt_MergeSimpleFonts(&font, other.font);
  return Edt_MergeType0Fonts(&font, other.font) &&
         Edt_MergeCidFonts(&*descendant, *other.descendant);
}

bool CFontGroup::Merge(const CFontGroup& other) {
  const bool maps_agree = std::ranges::all_of(other.to_unicode_, [this](const auto& entry) {
    const auto known = to_unicode_.find(entry.first);
    return known == to_unicode_.end() || known->second == entry.second;
  });
  if (!maps_agree) return false;
  Dictionaries merged = dictionaries_;
  if (!merged.Merge(other.dictionaries_)) return false;
  const bool has_new_program = !std::ranges::includes(font_files_, other.font_files_);
  if (has_new_program && !program_->Merge(*other.program_)) return false;

  dictionaries_ = std::move(merged);
  fonts_.push_back(other.fonts_.front());
  font_files_.insert(other.font_files_.begin(), other.font_files_.end());
  to_unicode_.insert(other.to_unicode_.begin(), other.to_unicode_.end());
  to_unicode_streams_.insert(to_unicode_streams_.end(), other.to_unicode_streams_.begin(),
                             other.to_unicode_streams_.end());
  return true;
}

ErrCode CFontGroup::WriteProgram(CPdfIndirectObject** file) const {
  *file = font_files_.empty() ? nullptr : *font_files_.begin();
  if (font_files_.size() < 2) return kOk;
  Bytes data = program_->Write();
  CPdfDictionary dictionary = {{"Length1", CPdfObject::Integer(std::ssize(data))}};
  return NewCompressedStream(fonts_.front()->Document(), std::move(dictionary), std::move(data),
                             file);
}

ErrCode CFontGroup::WriteToUnicode(CPdfIndirectObject** map) const {
  *map = to_unicode_streams_.empty() ? nullptr : to_unicode_streams_.front();
  if (to_unicode_streams_.size() < 2) return kOk;
  const std::string name = Str_FormatA("cmap_%d_%d", to_unicode_streams_[0]->Location().number,
                                       to_unicode_streams_[1]->Location().number);
  const std::string text = Font_FormatToUnicode(to_unicode_, {"PDFQVPRO35", "Identity0", name});
  return NewCompressedStream(fonts_.front()->Document(), {}, ToBytes(AsBytes(text)), map);
}

ErrCode CFontGroup::WriteFont(CPdfIndirectObject* file, CPdfIndirectObject** font) const {
  CPdfDocument& document = fonts_.front()->Document();
  Dictionaries merged = dictionaries_;
  CPdfIndirectObject* map = nullptr;
  RETURN_IF_FAILED(WriteToUnicode(&map));
  merged.font.SetReference("ToUnicode", map);
  for (const std::string_view key : {"FontFile", "FontFile2", "FontFile3"}) {
    if (merged.descriptor.Has(key)) merged.descriptor.SetReference(key, file);
  }
  (merged.descendant ? *merged.descendant : merged.font)
      .SetReference("FontDescriptor", document.NewObject(std::move(merged.descriptor)));
  if (merged.descendant) {
    merged.descendant->Remove("ToUnicode");
    merged.font.Set("DescendantFonts", CPdfArray{CPdfObject(std::move(*merged.descendant))});
  }
  *font = document.NewObject(std::move(merged.font));
  return kOk;
}
