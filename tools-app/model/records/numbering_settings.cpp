#include "tools-app/model/records/numbering_settings.h"

#include "tools-app/model/records/settings_transfer.h"

namespace {

constexpr KeyRebase kToGlobalKeys{W("Document"), W("Application.Globals")};

void TransferEraser(const auto& field, auto& eraser) {
  field(kKeyDocumentPagesNumberingEraserEnable, eraser.enable);
  field(kKeyDocumentPagesNumberingEraserColor, eraser.color);
  field(kKeyDocumentPagesNumberingEraserPlaceMode, eraser.place_mode);
  field(kKeyDocumentPagesNumberingEraserAutoPlaceLeft, eraser.auto_place.left);
  field(kKeyDocumentPagesNumberingEraserAutoPlaceTop, eraser.auto_place.top);
  field(kKeyDocumentPagesNumberingEraserAutoPlaceRight, eraser.auto_place.right);
  field(kKeyDocumentPagesNumberingEraserAutoPlaceBottom, eraser.auto_place.bottom);
  field(kKeyDocumentPagesNumberingEraserAutoPlaceWidth, eraser.auto_place.width);
  field(kKeyDocumentPagesNumberingEraserAutoPlaceHeight, eraser.auto_place.height);
  field(kKeyDocumentPagesNumberingEraserExactlyPlaceLeft, eraser.exact_place.left);
  field(kKeyDocumentPagesNumberingEraserExactlyPlaceTop, eraser.exact_place.top);
  field(kKeyDocumentPagesNumberingEraserExactlyPlaceWidth, eraser.exact_place.width);
  field(kKeyDocumentPagesNumberingEraserExactlyPlaceHeight, eraser.exact_place.height);
}

void Transfer(const auto& field, auto& numbering) {
  field(kKeyDocumentPagesNumberingPosition, numbering.position);
  field(kKeyDocumentPagesNumberingAlign, numbering.align);
  field(kKeyDocumentPagesNumberingStartAt, numbering.start_at);
  field(kKeyDocumentPagesNumberingShowOnFirst, numbering.show_on_first);
  field(kKeyDocumentPagesNumberingRangesKind, numbering.ranges_kind);
  field(kKeyDocumentPagesNumberingRangesExactlyText, numbering.ranges_text);
  field(kKeyDocumentPagesNumberingText, numbering.text);
  field(kKeyDocumentPagesNumberingTextSize, numbering.style.size);
  field(kKeyDocumentPagesNumberingTextCharSpace, numbering.style.char_space);
  field(kKeyDocumentPagesNumberingTextLineWidth, numbering.style.line_width);
  field(kKeyDocumentPagesNumberingTextScale, numbering.style.scale);
  field(kKeyDocumentPagesNumberingTextRenderingMode, numbering.style.rendering_mode);
  field(kKeyDocumentPagesNumberingTextColor, numbering.style.color);
  field(kKeyDocumentPagesNumberingTextWordSpace, numbering.style.word_space);
  field(kKeyDocumentPagesNumberingFontName, numbering.font.name);
  field(kKeyDocumentPagesNumberingFontWeight, numbering.font.weight);
  field(kKeyDocumentPagesNumberingFontItalic, numbering.font.italic);
  field(kKeyDocumentPagesNumberingOffsetsLeft, numbering.offsets.left);
  field(kKeyDocumentPagesNumberingOffsetsTop, numbering.offsets.top);
  field(kKeyDocumentPagesNumberingOffsetsRight, numbering.offsets.right);
  field(kKeyDocumentPagesNumberingOffsetsBottom, numbering.offsets.bottom);
  field(kKeyDocumentPagesNumberingOffsetsCenter, numbering.center_offset);
  TransferEraser(field, numbering.eraser);
}

}  // namespace

void CNumberingSettings::Load(const CSettingsTree& settings, bool read_mode) {
  enable = settings.GetBool(kKeyDocumentPagesNumberingEnable);
  if (read_mode) mode = Set_ReadScope(settings, kKeyDocumentPagesNumberingMode);
  Transfer(CSettingsReader(settings, mode, kToGlobalKeys), *this);
}

void CNumberingSettings::Save(CSettingsTree& settings) const {
  settings.SetInt(kKeyDocumentPagesNumberingEnable, enable);
  settings.SetInt(kKeyDocumentPagesNumberingMode, mode);
  Transfer(CSettingsWriter(settings, mode, kToGlobalKeys), *this);
}

void CNumberingSettings::Normalize() {
  if (mode != SettingsScope::kPrivate) mode = SettingsScope::kGlobal;
  if (position != NumberingPosition::kBottom) position = NumberingPosition::kTop;
  if (align != TextAlign::kCenter && align != TextAlign::kRight) align = TextAlign::kLeft;
  if (start_at < 0) start_at = 1;
  if (CPageSelection(ranges_kind).GetKind() == PageRangeKind::kNone ||
      (ranges_kind == PageRangeKind::kExactly && ranges_text.empty())) {
    ranges_kind = PageRangeKind::kAll;
  }
  style.align = TextAlign::kLeft;
  style.new_line_mode = PdfwLineBreakMode::kJoin;
  style.detect_urls = true;
}

bool CNumberingSettings::IsEqual(const CNumberingSettings& other) const {
  CNumberingSettings compared = other;
  compared.display_text = display_text;
  return *this == compared;
}
