#pragma once

#include <memory>

#include "pdf/writer/canvas/canvas_state.h"
#include "pdf/writer/canvas/path_builder.h"
#include "pdf/writer/geometry.h"
#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/out_stream.h"
#include "pdf/writer/output/stream_encoding.h"
#include "pdf/writer/pdfw_errors.h"
#include "pdf/writer/resources/mesh_shading.h"
#include "pdf/writer/resources/resource_set.h"

class CPdfAnnotation;
class CPdfFont;
class CPdfForm;
class CPdfWriterDocument;
struct FontCode;

enum PdfGlyphRunFlags : uint32_t {
  kGlyphRunIndices = 0x01,  // glyph indices in place of UTF-16
  kGlyphRunBold = 0x02,     // simulated
  kGlyphRunItalic = 0x04,   // simulated
  kGlyphRunKeepRenderMode = 0x20,
};

// Turns drawing calls into the content of a page or form. An operation that cannot stand inside a
// path or a text object ends these first.
class CPdfCanvas : public CPdfWriterObject, public CPdfPathBuilder {
 public:
  explicit CPdfCanvas(CPdfWriterDocument& document);
  ~CPdfCanvas() override;

  CPdfWriterDocument& Document() const { return document_; }
  const CPdfCanvasState& State() const { return states_.back(); }
  // Every content opens with a "q" of its own, so drawing starts at depth 1.
  int Depth() const { return static_cast<int>(states_.size()) - 1; }
  // What was written since the content was last compressed.
  const std::string& OpenContent() const { return content_.Text(); }
  // Closes all that is open, and compresses the content if the document asks for that.
  ErrCode FinishContent();

  // Graphics state (canvas.cpp)

  void SaveState();
  ErrCode RestoreState();
  ErrCode ConcatMatrix(const CPdfWriterMatrix& matrix);
  ErrCode SetLineWidth(double width);
  void SetLineJoin(PdfLineJoin join);
  void SetLineCap(PdfLineCap cap);
  void SetMiterLimit(double limit);
  ErrCode SetFlatness(double flatness);
  // Pairs with a length of 0 are dropped.
  void SetDashArray(std::span<const double> lengths, double phase);
  void SetDash(double on, double off, double phase) { SetDashArray(std::array{on, off}, phase); }
  // These return the previous colour.
  uint32_t SetFillColor(uint32_t color) { return SetPaintColor(PdfPaint::kFill, color); }
  uint32_t SetStrokeColor(uint32_t color) { return SetPaintColor(PdfPaint::kStroke, color); }
  void SetColor(uint32_t color);
  // Black when none is set.
  uint32_t GetColor(PdfPaint paint) const;
  void SetOpacity(uint8_t fill, uint8_t stroke);
  // `color` is for a pattern that has none.
  ErrCode SetPatternFill(uint32_t pattern_index, PdfPaint paint, uint32_t color);
  ErrCode FillShading(std::span<const PdfGradientVertex> vertices,
                      std::span<const uint32_t> indexes, PdfGradientMode mode);
  void WriteComment(std::string_view text);

  // Paths (canvas_paths.cpp); shapes.h has more

  bool HasPath() const final { return mode_ == Mode::kPath; }
  void MoveTo(PdfwPoint point) final;
  ErrCode LineTo(PdfwPoint point) final;
  ErrCode CurveTo(PdfwPoint control1, PdfwPoint control2, PdfwPoint end) final;
  ErrCode Rectangle(const PdfwRect& rect) final;
  void ClosePath() final;
  ErrCode Stroke(bool close);
  ErrCode Fill(bool close, bool stroke, PdfwFillRule rule);
  ErrCode Clip(PdfwFillRule rule);
  void EndPath();

  // Text (canvas_text.cpp); text_box.h wraps and aligns it

  ErrCode SetFont(int font_id, double size);
  int FontId() const { return font_id_; }
  double FontSize() const { return font_size_; }
  ErrCode SetTextState(const TextStateRecord& record);
  TextStateRecord GetTextState() const;
  // In the current font and size, without spacing and scaling.
  ErrCode TextWidth(WStringView text, double* width) const;
  ErrCode EndText();
  void SetCharSpacing(double spacing);
  void SetWordSpacing(double spacing);
  ErrCode SetHorizontalScaling(double percent);
  ErrCode SetTextRenderMode(PdfwRenderMode mode);
  void SetTextMatrix(const CPdfWriterMatrix& matrix);
  // Without a point, the baseline starts where the last text did.
  ErrCode ShowText(std::optional<PdfwPoint> point, WStringView text);
  // Shows the current font's glyphs, each at its own origin. The size is |(c, d)| x units per em x
  // 72 / resolution, the baseline runs along (d, c), and |(a, b)| / |(c, d)| scales the widths.
  ErrCode ShowTextRun(WStringView glyphs, const CPdfWriterMatrix& matrix, uint32_t resolution,
                      std::span<const PdfwPoint> origins, uint32_t glyph_run_flags);

  // Other objects (canvas_objects.cpp)

  // An image, or with kPdfwFormBit a form.
  ErrCode DrawXObject(uint32_t index, const PdfwRect& rect);
  // The form's links become links of this canvas.
  ErrCode DrawForm(CPdfForm& form, const PdfwRect& rect);
  // The rectangle is in default user space.
  ErrCode AddLinkAnnotation(const PdfwRect& rect, std::string_view uri);
  void UseAnnotation(std::unique_ptr<CPdfAnnotation> annotation);

 protected:
  // Ends the open stream object with the content, between the two texts.
  ErrCode WriteContentObject(CPdfSerializer& serializer, std::string_view before = {},
                             std::string_view after = {});

  CPdfResourceSet resources_;
  std::vector<std::unique_ptr<CPdfAnnotation>> annotations_;

 private:
  enum class Mode { kIdle, kPath, kText };

  CPdfCanvasState& Current() { return states_.back(); }
  // Stores the value, and writes the operator line when that is a change.
  template <typename Value>
  void Change(Value& field, Value value, std::string_view format);
  void ChangeSpacing(double& field, double value, std::string_view format);
  uint32_t SetPaintColor(PdfPaint paint, uint32_t color);
  void WriteMatrix(const CPdfWriterMatrix& matrix, std::string_view operation);
  void PopState();
  void LeavePathAndText();
  ErrCode ReopenContent();
  FilterList ContentFilters() const;

  void OpenPath();
  ErrCode Paint(std::string_view operation);

  CPdfFont* CurrentFont() const;
  void OpenText();
  void BeginRun(CPdfFont& font, std::span<const FontCode> run, double size, PdfwPoint start);
  // `adjustments` has, for each code, the thousandths of an em by which it moves back.
  void WriteRun(std::span<const FontCode> run, std::span<const int> adjustments);
  // `offsets` has each code's distance from `start`, and that of the end.
  void DetectLinks(const CPdfFont& font, double size, std::span<const FontCode> codes,
                   PdfwPoint start, std::span<const double> offsets);
  void SimulateStyle(double size, uint32_t glyph_run_flags);
  double ShowPlacedRun(CPdfFont& font, double size, std::span<const FontCode> run,
                       std::span<const double> offsets);

  void PlaceXObject(const std::string& name, CPdfWriterObject& object,
                    const CPdfWriterMatrix& matrix);

  CPdfWriterDocument& document_;
  CPdfOutStream content_;
  Bytes encoded_;  // the content before `content_`
  FilterList filters_;
  std::vector<CPdfCanvasState> states_;
  Mode mode_ = Mode::kIdle;

  PdfwPoint current_point_;
  PdfwPoint subpath_start_;
  bool just_moved_ = false;

  int font_id_ = kPdfwNoFont;
  double font_size_ = 0;
  PdfTextObjectState text_;
};
