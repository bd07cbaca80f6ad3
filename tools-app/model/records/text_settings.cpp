#include "tools-app/model/records/text_settings.h"

#include "tools-app/model/items/named_entry_node.h"
#include "tools-app/model/records/settings_transfer.h"

namespace {

void TransferStyle(const auto& field, auto& style) {
  field(kKeyDocumentTextSize, style.size);
  field(kKeyDocumentTextCharSpace, style.char_space);
  field(kKeyDocumentTextLineWidth, style.line_width);
  field(kKeyDocumentTextScale, style.scale);
  field(kKeyDocumentTextRenderingMode, style.rendering_mode);
  field(kKeyDocumentTextColor, style.color);
  field(kKeyDocumentTextAlign, style.align);
  field(kKeyDocumentTextNewLineMode, style.new_line_mode);
  field(kKeyDocumentTextWordSpace, style.word_space);
  field(kKeyDocumentTextLineSpace, style.line_space);
  field(kKeyDocumentTextParagraphIndent, style.paragraph_indent);
  field(kKeyDocumentTextParagraphSpace, style.paragraph_space);
  field(kKeyDocumentTextDetectURL, style.detect_urls);
}

void TransferFont(const auto& field, auto& font) {
  field(kKeyDocumentFontName, font.name);
  field(kKeyDocumentFontWeight, font.weight);
  field(kKeyDocumentFontItalic, font.italic);
}

void TransferLabel(const auto& field, auto& label) {
  field(kKeyConversionTextTagEnable, label.enable);
  field(kKeyConversionTextTagType, label.type);
  field(kKeyConversionTextTagAlign, label.align);
  field(kKeyConversionTextTagIndent, label.indent);
  field(kKeyConversionTextTagSpace, label.space);
  field(kKeyConversionTextTagLineWidth, label.line_width);
  field(kKeyConversionTextTagLineColor, label.line_color);
  field(kKeyConversionTextTagText, label.text);
  field(kKeyConversionTextTagTextSize, label.style.size);
  field(kKeyConversionTextTagTextCharSpace, label.style.char_space);
  field(kKeyConversionTextTagTextLineWidth, label.style.line_width);
  field(kKeyConversionTextTagTextScale, label.style.scale);
  field(kKeyConversionTextTagTextRenderingMode, label.style.rendering_mode);
  field(kKeyConversionTextTagTextColor, label.style.color);
  field(kKeyConversionTextTagFontName, label.font.name);
  field(kKeyConversionTextTagFontWeight, label.font.weight);
  field(kKeyConversionTextTagFontItalic, label.font.italic);
}

void TransferConversion(const auto& field, auto& format) {
  field(kKeyConversionTextMode, format.mode);
  field(kKeyConversionTextColumnsCount, format.column_count);
  field(kKeyConversionTextColumnsSpace, format.column_space);
  field(kKeyConversionTextColumnsLine, format.column_line);
}

}  // namespace

bool CTextStyle::SameFont(const CTextStyle& other) const {
  return !font || (other.font && font->font == other.font->font);
}

void Set_LoadTextFormat(CTextStyle* style, const CSettingsTree& settings) {
  TransferStyle(CSettingsReader(settings), *style);
}

void Set_SaveTextFormat(const CTextStyle& style, CSettingsTree& settings) {
  TransferStyle(CSettingsWriter(settings), style);
}

void Set_LoadFont(CFontSpec* font, const CSettingsTree& settings) {
  TransferFont(CSettingsReader(settings), *font);
}

void Set_SaveFont(const CFontSpec& font, CSettingsTree& settings) {
  TransferFont(CSettingsWriter(settings), font);
}

void Set_LoadTextTag(CTextLabelSettings* label, const CSettingsTree& settings) {
  TransferLabel(CSettingsReader(settings), *label);
}

void Set_SaveTextTag(const CTextLabelSettings& label, CSettingsTree& settings) {
  TransferLabel(CSettingsWriter(settings), label);
}

void Set_LoadTextConversion(CTextFormatSettings* format, const CSettingsTree& settings) {
  TransferConversion(CSettingsReader(settings), *format);
  Set_LoadTextFormat(&format->style, settings);
  Set_LoadFont(&format->font, settings);
  Set_LoadTextTag(&format->label, settings);
}

void Set_SaveTextConversion(const CTextFormatSettings& format, CSettingsTree& settings) {
  TransferConversion(CSettingsWriter(settings), format);
  Set_SaveTextFormat(format.style, settings);
  Set_SaveFont(format.font, settings);
  Set_SaveTextTag(format.label, settings);
}
