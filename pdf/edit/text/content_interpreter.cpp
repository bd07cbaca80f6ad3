#include "pdf/edit/text/content_interpreter.h"

#include <utility>

#include "pdf/edit/content/resource_walk.h"
#include "pdf/objects/color/color_cache.h"

namespace {

using Op = PdfOperatorCode;

constexpr size_t kMaxSavedStates = 4096;
constexpr size_t kMaxComponents = 32;
constexpr int kLastRenderMode = 7;

}  // namespace

void CContentInterpreter::Run() {
  for (Op op = reader_.Next(); op != Op::kNone; op = reader_.Next()) {
    if (!ExecuteGraphics(op) && !ExecuteColor(op) && !ExecuteTextState(op) && in_text_) {
      ExecuteInTextObject(op);
    }
  }
}

bool CContentInterpreter::ExecuteGraphics(Op op) {
  switch (op) {
    case Op::kSave:
      PushState();
      return true;
    case Op::kRestore:
      PopState();
      return true;
    case Op::kConcatMatrix:
      if (const auto matrix = reader_.GetMatrix(); matrix && !in_text_) {
        state_.ctm.Concat(*matrix);
      } else if (matrix) {
        moved_in_text_ = true;
      }
      return true;
    case Op::kBeginText:
      if (!std::exchange(in_text_, true)) state_.text.text_matrix = state_.text.line_matrix = {};
      return true;
    case Op::kPaintXObject:
      DrawForm();
      return true;
    case Op::kBeginMarkedContent:
    case Op::kBeginMarkedContentWithProperties:
      BeginMarkedContent(op == Op::kBeginMarkedContentWithProperties);
      return true;
    case Op::kEndMarkedContent:
      EndMarkedContent();
      return true;
    default:
      return false;
  }
}

bool CContentInterpreter::ExecuteColor(Op op) {
  switch (op) {
    case Op::kSetFillColorSpace:
    case Op::kSetStrokeColorSpace:
      SetColorSpace(op == Op::kSetFillColorSpace ? &state_.fill : &state_.stroke);
      return true;
    case Op::kSetFillGray:
    case Op::kSetStrokeGray:
      SetColor(op == Op::kSetFillGray ? &state_.fill : &state_.stroke, "DeviceGray");
      return true;
    case Op::kSetFillRgb:
    case Op::kSetStrokeRgb:
      SetColor(op == Op::kSetFillRgb ? &state_.fill : &state_.stroke, "DeviceRGB");
      return true;
    case Op::kSetFillCmyk:
    case Op::kSetStrokeCmyk:
      SetColor(op == Op::kSetFillCmyk ? &state_.fill : &state_.stroke, "DeviceCMYK");
      return true;
    case Op::kSetFillColor:
    case Op::kSetFillColorN:
      SetColor(&state_.fill, {});
      return true;
    case Op::kSetStrokeColor:
    case Op::kSetStrokeColorN:
      SetColor(&state_.stroke, {});
      return true;
    default:
      return false;
  }
}

bool CContentInterpreter::ExecuteTextState(Op op) {
  CPdfTextState& text = state_.text;
  const auto take = [this](double* field) {
    *field = reader_.Operand().AsNumber().value_or(*field);
    return true;
  };
  switch (op) {
    case Op::kSetCharSpacing:
      return take(&text.char_spacing);
    case Op::kSetWordSpacing:
      return take(&text.word_spacing);
    case Op::kSetLeading:
      return take(&text.leading);
    case Op::kSetRise:
      return take(&text.rise);
    case Op::kSetHorizontalScale:
      take(&text.horizontal_scale);
      text.horizontal_scale = std::max(text.horizontal_scale, 0.0);
      return true;
    case Op::kSetRenderMode:
      if (const double mode = reader_.Operand().AsNumber().value_or(-1);
          mode >= 0 && mode <= kLastRenderMode && mode == static_cast<int>(mode)) {
        text.render_mode = static_cast<int>(mode);
      }
      return true;
    case Op::kSetFont:
      SetFont();
      return true;
    default:
      return false;
  }
}

void CContentInterpreter::ExecuteInTextObject(Op op) {
  CPdfTextState& text = state_.text;
  if (Edt_PlaceOrShowText(
          reader_, op, &text.leading, &text.text_matrix, &text.line_matrix,
          [this](double x, double y) { MoveToLine(x, y); },
          [this](std::span<const CPdfObject> shown) { Show(shown); })) {
    return;
  }
  switch (op) {
    case Op::kEndText:
      in_text_ = false;
      break;
    case Op::kNextLineShowText:
    case Op::kSetSpacingShowText:
      ShowOnNextLine(op == Op::kSetSpacingShowText);
      break;
    default:
      break;
  }
}

const CPdfObject& CContentInterpreter::FindNamedResource(std::string_view category,
                                                         size_t from_end) const {
  return Edt_FindResource(resources_, category, reader_.Operand(from_end).AsName().value_or(""));
}

void CContentInterpreter::PushState() {
  if (saved_.size() == kMaxSavedStates) {
    ++unsaved_;
  } else {
    saved_.push_back(state_);
    saved_moved_.push_back(moved_in_text_);
  }
}

void CContentInterpreter::PopState() {
  if (unsaved_ > 0) {
    --unsaved_;
  } else if (!saved_.empty()) {
    state_ = std::move(saved_.back());
    saved_.pop_back();
    moved_in_text_ = saved_moved_.back();
    saved_moved_.pop_back();
  }
}

// Marked content of optional content that the document turns off hides what it holds, and marked
// content that gives its text stands for that text; marks nest, and an EMC without its mark is let
// be.
void CContentInterpreter::BeginMarkedContent(bool with_properties) {
  Mark mark;
  if (with_properties) {
    const CPdfObject& operand = reader_.Operand();
    const CPdfObject& properties = operand.AsName() ? FindNamedResource("Properties") : operand;
    if (reader_.Operand(1).AsName() == "OC") {
      mark.hides = context_.optional_content.Hides(properties);
    } else if (const CPdfDictionary* dictionary = properties.AsDictionary()) {
      if (const CPdfString* text = dictionary->Get("ActualText").AsString()) {
        mark.gives_text = true;
        context_.items.BeginActualText(text->GetText(std::nullopt));
      }
    }
  }
  marks_.push_back(mark);
  hiding_marks_ += mark.hides;
}

void CContentInterpreter::EndMarkedContent() {
  if (marks_.empty()) return;
  hiding_marks_ -= marks_.back().hides;
  if (marks_.back().gives_text) context_.items.EndActualText();
  marks_.pop_back();
}

void CContentInterpreter::DrawForm() {
  CPdfIndirectObject* object = FindNamedResource("XObject").AsObject();
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  if (dictionary && context_.optional_content.Hides(dictionary->Get("OC"))) return;
  context_.forms.Run(object, [this](const FormContent& form) {
    CContentInterpreter nested(context_, form.data,
                               form.resources ? form.resources : context_.page_resources, state_);
    nested.state_.ctm.Concat(form.matrix);
    nested.moved_in_text_ = moved_in_text_;
    nested.hidden_by_caller_ = IsHidden();
    nested.Run();
  });
}

void CContentInterpreter::SetColorSpace(CPdfColor* color) {
  const auto name = reader_.Operand().AsName();
  if (!name) return;
  const CPdfColorSpace* space = context_.colors.GetColorSpaceByName(*name);
  if (!space &&
      Err_Failed(context_.colors.LoadColorSpace(FindNamedResource("ColorSpace"), &space))) {
    space = nullptr;
  }
  color->SetColorSpace(space);
  color->ComputeRgb();
}

// Without the name of a device space, the colour keeps its space.
void CContentInterpreter::SetColor(CPdfColor* color, std::string_view device_space) {
  double storage[kMaxComponents];
  const std::span numbers(storage, std::min(reader_.Operands().size(), kMaxComponents));
  if (numbers.empty() || !reader_.GetNumbers(numbers)) return;
  if (!device_space.empty()) {
    const CPdfColorSpace* space = context_.colors.GetColorSpaceByName(device_space);
    if (space->ComponentCount() != numbers.size()) return;
    color->space = space;
  }
  color->components.assign(numbers.begin(), numbers.end());
  color->ComputeRgb();
}

void CContentInterpreter::SetFont() {
  const auto size = reader_.Operand().AsNumber();
  const CPdfObject& font = FindNamedResource("Font", 1);
  if (!size || font.IsNull()) return;
  state_.text.font_size = *size;
  state_.text.font_index = context_.fonts.FindOrAddFont(font);
}

void CContentInterpreter::MoveToLine(double x, double y) {
  state_.text.line_matrix.Concat({.e = x, .f = y});
  state_.text.text_matrix = state_.text.line_matrix;
}

void CContentInterpreter::ShowOnNextLine(bool with_spacing) {
  const auto word_spacing = reader_.Operand(2).AsNumber();
  const auto char_spacing = reader_.Operand(1).AsNumber();
  if (!reader_.Operand().AsString() || (with_spacing && !(word_spacing && char_spacing))) return;
  if (with_spacing) {
    state_.text.word_spacing = *word_spacing;
    state_.text.char_spacing = *char_spacing;
  }
  MoveToLine(0, -state_.text.leading);
  Show(reader_.Operands().last(1));
}

void CContentInterpreter::Show(std::span<const CPdfObject> elements) {
  state_.text.text_matrix.Concat(context_.items.Show(state_, elements, moved_in_text_, IsHidden()));
}
