#include "pdf/edit/images/placement_scanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/error_registry.h"
#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/content/shown_appearances.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/edit/text/text_font.h"
#include "pdf/objects/model/indirect_object.h"

namespace {

using Op = PdfOperatorCode;

constexpr size_t kMaxPlacements = 100000;
// A fine pattern repeats its cells without end. A repeat is no picture of its own, so the cells
// that pass this end without a word, and without taking the place of a picture.
constexpr size_t kMaxRepeats = 100000;
constexpr std::string_view kTooManyPlacements =
    "it draws pictures more than 100000 times, and the drawings after that are left out";
constexpr size_t kMaxSavedStates = 4096;
constexpr size_t kByteCodes = 256;
// Text rendering modes that paint nothing.
constexpr int kInvisibleText = 3;
constexpr int kClipOnlyText = 7;
constexpr int kLastRenderMode = 7;
constexpr int64_t kTilingPattern = 1;
constexpr int64_t kUncolouredPattern = 2;

bool IsImage(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  return dictionary && dictionary->Get("Subtype").AsName() == "Image";
}

// Whether these resources, or those of the forms that they hold, hold a picture object.
bool HoldsPicture(const CPdfDictionary* resources, int depth = 0) {
  constexpr int kDeepest = 4;
  const CPdfDictionary* objects = resources ? resources->Get("XObject").AsDictionary() : nullptr;
  if (!objects || depth > kDeepest) return false;
  for (const CPdfDictEntry& entry : *objects) {
    if (IsImage(entry.value.AsObject())) return true;
    const CPdfDictionary* form = entry.value.AsDictionary();
    if (form && HoldsPicture(form->Get("Resources").AsDictionary(), depth + 1)) return true;
  }
  return false;
}

// A Type3 font without a matrix of its own takes that of most fonts, a thousandth of the size.
CPdfMatrix ReadFontMatrix(const CPdfDictionary& font) {
  const CPdfArray* array = font.Get("FontMatrix").AsArray();
  const auto n = array ? array->GetNumbers() : std::nullopt;
  if (!n || n->size() != 6) return {0.001, 0, 0, 0.001, 0, 0};
  return {(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5]};
}

bool IsPatternSpace(const CPdfDictionary* resources, std::string_view name) {
  if (name == "Pattern") return true;
  const CPdfObject& space = Edt_FindResource(resources, "ColorSpace", name);
  const CPdfArray* array = space.AsArray();
  return space.AsName() == "Pattern" || (array && array->Get(0).AsName() == "Pattern");
}

PdfRect Intersect(const PdfRect& a, const PdfRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool IsEmpty(const PdfRect& rect) { return !(rect.x0 < rect.x1 && rect.y0 < rect.y1); }

// The multiples of `step` by which a span from `low` to `high` overlaps one from `from` to `to`.
std::pair<double, double> OverlappingSteps(double low, double high, double from, double to,
                                           double step) {
  return {std::floor((from - high) / step) + 1, std::ceil((to - low) / step) - 1};
}

}  // namespace

// What the scanner needs of a font: how far its codes move the text, and of a Type3 font, the
// glyph that each code draws.
struct CPlacementScanner::ShownFont {
  std::unique_ptr<CTextFont> text;
  bool is_type3 = false;
  CPdfMatrix matrix;  // from glyph space to text space
  CPdfDictionary* resources = nullptr;
  std::array<CPdfIndirectObject*, kByteCodes> glyphs{};
};

// The state of one piece of content: a page's, a form's, a glyph's or a pattern cell's.
class CPlacementScanner::CContentRun {
 public:
  CContentRun(CPlacementScanner& scanner, ByteSpan content, CPdfDictionary* resources,
              const CPdfMatrix& base)
      : scanner_(scanner),
        reader_(content, resources, scanner.colors_),
        resources_(resources),
        base_(base),
        follows_text_(scanner.FollowsText(resources)) {
    state_.ctm = base;
  }

  void Run() {
    for (Op op = reader_.Next(); op != Op::kNone && !scanner_.is_full_; op = reader_.Next()) {
      if (!ExecuteGraphics(op) && !ExecutePath(op) && !ExecuteColor(op) && !ExecuteMode(op) &&
          follows_text_) {
        ExecuteText(op);
      }
    }
  }

 private:
  struct State {
    CPdfMatrix ctm;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;
    double leading = 0;
    double rise = 0;
    double font_size = 0;
    int render_mode = 0;
    const ShownFont* font = nullptr;
    bool fills_with_patterns = false;
    bool strokes_with_patterns = false;
    CPdfIndirectObject* fill_pattern = nullptr;
    CPdfIndirectObject* stroke_pattern = nullptr;
  };

  bool ExecuteGraphics(Op op) {
    switch (op) {
      case Op::kSave:
        if (saved_.size() == kMaxSavedStates) {
          ++unsaved_;
        } else {
          saved_.push_back(state_);
        }
        return true;
      case Op::kRestore:
        if (unsaved_ > 0) {
          --unsaved_;
        } else if (!saved_.empty()) {
          state_ = saved_.back();
          saved_.pop_back();
        }
        return true;
      case Op::kConcatMatrix:
        state_.ctm.Concat(reader_.GetMatrix().value_or(CPdfMatrix()));
        return true;
      case Op::kBeginImage:
        // In a glyph that takes its colour from the text, an inline picture is the glyph's shape.
        if (!(scanner_.glyph_depth_ > 0 && scanner_.is_uncoloured_)) ++scanner_.inline_pictures_;
        return true;
      case Op::kPaintXObject:
        PaintObject(FindNamed("XObject").AsObject());
        return true;
      case Op::kSetCacheDevice:
        if (scanner_.glyph_depth_ > 0) scanner_.is_uncoloured_ = true;
        return true;
      default:
        return false;
    }
  }

  bool ExecutePath(Op op) {
    double n[6];
    switch (op) {
      case Op::kMoveTo:
      case Op::kLineTo:
        if (reader_.GetNumbers(std::span(n, 2))) AddPoints(std::span(n, 2));
        return true;
      case Op::kCurveTo:
        if (reader_.GetNumbers(n)) AddPoints(n);
        return true;
      case Op::kCurveToV:
      case Op::kCurveToY:
        if (reader_.GetNumbers(std::span(n, 4))) AddPoints(std::span(n, 4));
        return true;
      case Op::kRectangle:
        if (reader_.GetNumbers(std::span(n, 4))) {
          const double corners[] = {n[0], n[1], n[0] + n[2], n[1] + n[3]};
          AddPoints(corners);
        }
        return true;
      case Op::kFill:
      case Op::kFillObsolete:
      case Op::kEvenOddFill:
        PaintPath(true, false);
        return true;
      case Op::kFillStroke:
      case Op::kEvenOddFillStroke:
      case Op::kCloseFillStroke:
      case Op::kCloseEvenOddFillStroke:
        PaintPath(true, true);
        return true;
      case Op::kStroke:
      case Op::kCloseStroke:
        PaintPath(false, true);
        return true;
      case Op::kEndPath:
        path_.reset();
        return true;
      default:
        return false;
    }
  }

  bool ExecuteColor(Op op) {
    const bool fill = op == Op::kSetFillColorSpace || op == Op::kSetFillColorN ||
                      op == Op::kSetFillGray || op == Op::kSetFillRgb || op == Op::kSetFillCmyk;
    bool& in_patterns = fill ? state_.fills_with_patterns : state_.strokes_with_patterns;
    CPdfIndirectObject*& pattern = fill ? state_.fill_pattern : state_.stroke_pattern;
    switch (op) {
      case Op::kSetFillColorSpace:
      case Op::kSetStrokeColorSpace:
        in_patterns = IsPatternSpace(resources_, reader_.Operand().AsName().value_or(""));
        pattern = nullptr;
        return true;
      case Op::kSetFillColorN:
      case Op::kSetStrokeColorN:
        if (const auto name = reader_.Operand().AsName(); name && in_patterns)
          pattern = Edt_FindResource(resources_, "Pattern", *name).AsObject();
        return true;
      case Op::kSetFillGray:
      case Op::kSetStrokeGray:
      case Op::kSetFillRgb:
      case Op::kSetStrokeRgb:
      case Op::kSetFillCmyk:
      case Op::kSetStrokeCmyk:
        in_patterns = false;
        pattern = nullptr;
        return true;
      default:
        return false;
    }
  }

  bool ExecuteMode(Op op) {
    if (op != Op::kSetRenderMode) return false;
    if (const auto mode = reader_.Operand().AsInteger();
        mode && *mode >= 0 && *mode <= kLastRenderMode)
      state_.render_mode = static_cast<int>(*mode);
    return true;
  }

  void ExecuteText(Op op) {
    const auto number = [this](double* field) {
      *field = reader_.Operand().AsNumber().value_or(*field);
    };
    switch (op) {
      case Op::kBeginText:
        in_text_ = true;
        text_ = line_ = {};
        break;
      case Op::kEndText:
        in_text_ = false;
        break;
      case Op::kSetCharSpacing:
        number(&state_.char_spacing);
        break;
      case Op::kSetWordSpacing:
        number(&state_.word_spacing);
        break;
      case Op::kSetLeading:
        number(&state_.leading);
        break;
      case Op::kSetRise:
        number(&state_.rise);
        break;
      case Op::kSetHorizontalScale:
        if (const auto scale = reader_.Operand().AsNumber())
          state_.horizontal_scale = std::max(*scale, 0.0) / 100;
        break;
      case Op::kSetFont:
        if (const auto size = reader_.Operand().AsNumber()) {
          const CPdfObject& font = FindNamed("Font", 1);
          if (!font.IsNull()) {
            state_.font_size = *size;
            state_.font = scanner_.FindFont(font);
          }
        }
        break;
      default:
        if (in_text_) ExecuteInText(op);
        break;
    }
  }

  void ExecuteInText(Op op) {
    if (Edt_PlaceOrShowText(
            reader_, op, &state_.leading, &text_, &line_,
            [this](double x, double y) { MoveToLine(x, y); },
            [this](std::span<const CPdfObject> shown) { Show(shown); })) {
      return;
    }
    switch (op) {
      case Op::kNextLineShowText:
        if (!reader_.Operand().AsString()) break;
        MoveToLine(0, -state_.leading);
        Show(reader_.Operands().last(1));
        break;
      case Op::kSetSpacingShowText: {
        const auto word = reader_.Operand(2).AsNumber();
        const auto character = reader_.Operand(1).AsNumber();
        if (!reader_.Operand().AsString() || !word || !character) break;
        state_.word_spacing = *word;
        state_.char_spacing = *character;
        MoveToLine(0, -state_.leading);
        Show(reader_.Operands().last(1));
        break;
      }
      default:
        break;
    }
  }

  // A mask painted with a pattern shows the pattern's cells over its square.
  void PaintObject(CPdfIndirectObject* object) {
    scanner_.Paint(object, state_.ctm);
    const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
    if (state_.fill_pattern && dictionary && dictionary->Get("Subtype").AsName() == "Image" &&
        dictionary->Get("ImageMask").AsBoolean().value_or(false)) {
      scanner_.Tile(state_.fill_pattern, base_, state_.ctm.TransformRect({0, 0, 1, 1}));
    }
  }

  const CPdfObject& FindNamed(std::string_view category, size_t from_end = 0) const {
    return Edt_FindResource(resources_, category, reader_.Operand(from_end).AsName().value_or(""));
  }

  void AddPoints(std::span<const double> coordinates) {
    for (size_t i = 0; i + 1 < coordinates.size(); i += 2) {
      const PdfRect point = state_.ctm.TransformRect(
          {coordinates[i], coordinates[i + 1], coordinates[i], coordinates[i + 1]});
      path_ = path_ ? path_->Union(point) : point;
    }
  }

  // What a pattern paints is bounded by the path's box; the clip is not followed.
  void PaintPath(bool fill, bool stroke) {
    if (path_) {
      if (fill && state_.fill_pattern) scanner_.Tile(state_.fill_pattern, base_, *path_);
      if (stroke && state_.stroke_pattern) scanner_.Tile(state_.stroke_pattern, base_, *path_);
    }
    path_.reset();
  }

  void MoveToLine(double x, double y) {
    line_.Concat({.e = x, .f = y});
    text_ = line_;
  }

  void Show(std::span<const CPdfObject> elements) {
    const ShownFont* font = state_.font;
    if (!font) return;
    const CPdfMatrix start = text_;
    const bool vertical = font->text->IsVertical();
    for (const CPdfObject& element : elements) {
      if (const auto number = element.AsNumber()) {
        const double shift = -*number / 1000 * state_.font_size;
        text_.Concat(vertical ? CPdfMatrix{.f = shift}
                              : CPdfMatrix{.e = shift * state_.horizontal_scale});
        continue;
      }
      const CPdfString* string = element.AsString();
      for (ByteSpan bytes = string ? AsBytes(string->Data()) : ByteSpan(); !bytes.empty();) {
        const size_t length = std::clamp<size_t>(font->text->CodeLength(bytes), 1, bytes.size());
        const uint32_t code = Edt_CodeKey(bytes.first(length));
        if (font->is_type3) DrawGlyph(*font, code);
        Advance(*font->text, code);
        bytes = bytes.subspan(length);
      }
    }
    PaintText(*font->text, start);
  }

  // A pattern that paints text paints the box of its glyphs, from the baseline's start to its end
  // and from the font's descent to its ascent, or across a vertical font's column; their outlines
  // are not followed.
  void PaintText(const CTextFont& font, const CPdfMatrix& start) {
    const int mode = state_.render_mode;
    CPdfIndirectObject* fill =
        mode == 0 || mode == 2 || mode == 4 || mode == 6 ? state_.fill_pattern : nullptr;
    CPdfIndirectObject* stroke =
        mode == 1 || mode == 2 || mode == 5 || mode == 6 ? state_.stroke_pattern : nullptr;
    if (!fill && !stroke) return;
    const double size = state_.font_size;
    const PdfRect across = font.IsVertical()
                               ? PdfRect{-size / 2, 0, size / 2, 0}
                               : PdfRect{0, state_.rise + font.Info().descent * size / 1000, 0,
                                         state_.rise + font.Info().ascent * size / 1000};
    std::optional<PdfRect> area;
    for (CPdfMatrix at : {start, text_}) {
      at.Multiply(state_.ctm);
      const PdfRect edge = at.TransformRect(across);
      area = area ? area->Union(edge) : edge;
    }
    for (CPdfIndirectObject* pattern : {fill, stroke}) {
      if (pattern) scanner_.Tile(pattern, base_, *area);
    }
  }

  void DrawGlyph(const ShownFont& font, uint32_t code) {
    if (code >= kByteCodes || !font.glyphs[code] || state_.render_mode == kInvisibleText ||
        state_.render_mode == kClipOnlyText) {
      return;
    }
    CPdfMatrix matrix = font.matrix;
    matrix.Multiply(
        {state_.font_size * state_.horizontal_scale, 0, 0, state_.font_size, 0, state_.rise});
    matrix.Multiply(text_);
    matrix.Multiply(state_.ctm);
    const bool was_uncoloured = std::exchange(scanner_.is_uncoloured_, false);
    ++scanner_.glyph_depth_;
    scanner_.RunForm(font.glyphs[code], matrix, FormStreams::kAnyContent,
                     font.resources ? font.resources : resources_);
    --scanner_.glyph_depth_;
    scanner_.is_uncoloured_ = was_uncoloured;
  }

  void Advance(const CTextFont& font, uint32_t code) {
    const double spacing = state_.char_spacing + (font.IsWordSpace(code) ? state_.word_spacing : 0);
    if (font.IsVertical()) {
      text_.Concat({.f = -(font.VerticalAdvance(code) * state_.font_size / 1000 - spacing)});
    } else {
      text_.Concat(
          {.e = (font.Width(code) * state_.font_size / 1000 + spacing) * state_.horizontal_scale});
    }
  }

  CPlacementScanner& scanner_;
  CContentReader reader_;
  CPdfDictionary* resources_;
  CPdfMatrix base_;  // of the content's own space, which its patterns start from
  // Only a Type3 glyph, and a pattern that paints text, need to know where text is drawn.
  bool follows_text_;
  State state_;
  std::vector<State> saved_;
  size_t unsaved_ = 0;  // levels beyond the deepest that is kept
  bool in_text_ = false;
  CPdfMatrix text_;
  CPdfMatrix line_;
  std::optional<PdfRect> path_;
};

CPlacementScanner::CPlacementScanner(CFormRunner& forms, AddImage add_image,
                                     CPdfDictionary* page_resources, const PdfRect& shown,
                                     std::vector<ImagePlacement>* placements)
    : forms_(forms),
      add_image_(std::move(add_image)),
      page_resources_(page_resources),
      shown_(shown),
      placements_(placements) {}

CPlacementScanner::~CPlacementScanner() = default;

void CPlacementScanner::Scan(ByteSpan content, CPdfDictionary* resources,
                             const CPdfMatrix& matrix) {
  CContentRun(*this, content, resources, matrix).Run();
}

void CPlacementScanner::ScanAnnotations(CPdfDictionary& page, const CPdfMatrix& rotation,
                                        const COptionalContent& optional_content) {
  for (auto [form, matrix] : Edt_ShownAppearances(page, optional_content)) {
    matrix.Multiply(rotation);
    RunForm(form, matrix, FormStreams::kAnyContent, page_resources_);
  }
}

ErrCode CPlacementScanner::LeftOut() const {
  return is_full_ ? Err_FailWith(kWarnEditLeftOut, std::string(kTooManyPlacements)) : kOk;
}

void CPlacementScanner::Paint(CPdfIndirectObject* object, const CPdfMatrix& matrix) {
  if (IsImage(object)) {
    // A glyph that takes its colour from the text draws its shape, as a font of bitmaps draws its
    // letters, and no picture of the page; a cell that takes it from the fill shows only masks.
    if (is_uncoloured_ &&
        (glyph_depth_ > 0 || !object->Dictionary()->Get("ImageMask").AsBoolean().value_or(false)))
      return;
    return AddPlacement(matrix, add_image_(object));
  }
  RunForm(object, matrix, FormStreams::kNamedForms, page_resources_);
}

void CPlacementScanner::RunForm(CPdfIndirectObject* object, CPdfMatrix matrix, FormStreams streams,
                                CPdfDictionary* fallback) {
  forms_.Run(
      object,
      [&](const FormContent& form) {
        matrix.Concat(form.matrix);
        Scan(form.data, form.resources ? form.resources : fallback, matrix);
      },
      streams);
}

// The pictures of the cell are found once, in the pattern's space, and each is placed again in
// every cell where it overlaps the area; the cell's box cuts them.
void CPlacementScanner::Tile(CPdfIndirectObject* pattern, const CPdfMatrix& base,
                             const PdfRect& area) {
  const CPdfDictionary* dictionary = pattern ? pattern->Dictionary() : nullptr;
  if (!dictionary || dictionary->Get("PatternType").AsInteger() != kTilingPattern) return;
  const auto box = PdfRect::From(dictionary->Get("BBox"));
  const double x_step = std::abs(dictionary->Get("XStep").AsNumber().value_or(0));
  const double y_step = std::abs(dictionary->Get("YStep").AsNumber().value_or(0));
  const PdfRect painted = Intersect(area, shown_);
  if (!box || !(x_step > 0) || !(y_step > 0) || IsEmpty(painted)) return;
  std::vector<ImagePlacement> cell;
  CPdfMatrix to_page;
  // The cells of a pattern that takes its colour from the fill show only masks, as such glyphs do.
  const bool was_uncoloured =
      std::exchange(is_uncoloured_, dictionary->Get("PaintType").AsInteger() == kUncolouredPattern);
  std::swap(cell, *placements_);
  forms_.Run(
      pattern,
      [&](const FormContent& form) {
        to_page = form.matrix;
        to_page.Multiply(base);
        Scan(form.data, form.resources ? form.resources : page_resources_, {});
      },
      FormStreams::kAnyContent);
  std::swap(cell, *placements_);
  is_uncoloured_ = was_uncoloured;
  CPdfMatrix from_page = to_page;
  if (!from_page.Invert()) return;
  const PdfRect reach = from_page.TransformRect(painted);
  for (const auto& [m, id, is_repeat] : cell) {
    const CPdfMatrix matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
    const PdfRect drawn = Intersect(matrix.TransformRect({0, 0, 1, 1}), box->Normalised());
    if (IsEmpty(drawn)) continue;
    const auto [first_column, last_column] =
        OverlappingSteps(drawn.x0, drawn.x1, reach.x0, reach.x1, x_step);
    const auto [first_row, last_row] =
        OverlappingSteps(drawn.y0, drawn.y1, reach.y0, reach.y1, y_step);
    bool repeats = is_repeat;
    // The caps on placements end the rows however many there are.
    const auto goes_on = [&] { return !is_full_ && !(repeats && repeats_ >= kMaxRepeats); };
    for (double row = first_row; row <= last_row && goes_on(); ++row) {
      for (double column = first_column; column <= last_column && goes_on(); ++column) {
        CPdfMatrix placed = matrix;
        placed.Multiply({.e = column * x_step, .f = row * y_step});
        placed.Multiply(to_page);
        AddCell(placed, id, std::exchange(repeats, true));
      }
    }
  }
}

void CPlacementScanner::AddPlacement(const CPdfMatrix& matrix, int32_t id) {
  // What comes after this could only be left out.
  if (pictures_ == kMaxPlacements) {
    is_full_ = true;
    return;
  }
  ++pictures_;
  placements_->push_back({Edt_ToPlacement(matrix), id, false});
}

void CPlacementScanner::AddCell(const CPdfMatrix& matrix, int32_t id, bool is_repeat) {
  if (is_repeat && repeats_ >= kMaxRepeats) return;
  if (is_repeat) ++repeats_;
  placements_->push_back({Edt_ToPlacement(matrix), id, is_repeat});
}

const CPlacementScanner::ShownFont* CPlacementScanner::FindFont(const CPdfObject& font) {
  const CPdfDictionary* dictionary = font.AsDictionary();
  if (!dictionary) return nullptr;
  const auto [entry, is_new] = fonts_.try_emplace(dictionary);
  if (!is_new) return entry->second.get();
  auto shown = std::make_unique<ShownFont>();
  shown->text = std::make_unique<CTextFont>(font);
  shown->is_type3 = dictionary->Get("Subtype").AsName() == "Type3";
  if (shown->is_type3) {
    shown->matrix = ReadFontMatrix(*dictionary);
    shown->resources = dictionary->Get("Resources").AsDictionary();
    const CPdfDictionary* procs = dictionary->Get("CharProcs").AsDictionary();
    const CPdfDictionary* encoding = dictionary->Get("Encoding").AsDictionary();
    const CPdfArray* differences = encoding ? encoding->Get("Differences").AsArray() : nullptr;
    int64_t code = 0;
    for (size_t i = 0; procs && differences && i < differences->size(); ++i) {
      const CPdfObject& item = differences->Get(i);
      if (const auto number = item.AsInteger()) {
        code = *number;
      } else if (const auto name = item.AsName()) {
        if (code >= 0 && code < static_cast<int64_t>(kByteCodes))
          shown->glyphs[code] = procs->Get(*name).AsObject();
        ++code;
      }
    }
  }
  entry->second = std::move(shown);
  return entry->second.get();
}

bool CPlacementScanner::FollowsText(const CPdfDictionary* resources) {
  if (!resources) return false;
  const auto [entry, is_new] = text_followed_.try_emplace(resources, false);
  if (!is_new) return entry->second;
  const auto holds = [resources](std::string_view category, auto&& is_wanted) {
    const CPdfDictionary* entries = resources->Get(category).AsDictionary();
    if (!entries) return false;
    for (const CPdfDictEntry& item : *entries) {
      const CPdfDictionary* dictionary = item.value.AsDictionary();
      if (dictionary && is_wanted(*dictionary)) return true;
    }
    return false;
  };
  entry->second =
      holds("Font",
            [](const CPdfDictionary& font) { return font.Get("Subtype").AsName() == "Type3"; }) ||
      holds("Pattern", [](const CPdfDictionary& pattern) {
        return HoldsPicture(pattern.Get("Resources").AsDictionary());
      });
  return entry->second;
}
