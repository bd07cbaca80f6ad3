#pragma once

#include <array>
#include <bitset>

#include "pdf/edit/text/text_font_table.h"
#include "pdf/objects/content/graphics_state.h"

// The text that one page shows, an item for each operator. Codes are stored; their text and
// positions are worked out when an item is read.
class CTextItemList {
 public:
  explicit CTextItemList(CTextFontTable* fonts) : fonts_(fonts) {}

  void Reset(const CPdfMatrix& rotation);
  // Adds an item for strings and the numbers between them; returns the move of the text matrix that
  // follows it, to the right or, in a vertical font, down.
  // `moved_in_text`: a text object changed the matrix with cm before, which is not applied.
  // Hidden text moves the text matrix and adds no item.
  CPdfMatrix Show(const CPdfGraphicsState& state, std::span<const CPdfObject> elements,
                  bool moved_in_text = false, bool hidden = false);

  // What is shown up to the matching end stands for `text`: the first item gets it, spread over
  // its glyphs, and the items after it no text. Within such a span another is let be.
  void BeginActualText(WString text);
  void EndActualText();

  size_t size() const { return runs_.size(); }
  // The first failure to read a font that the page shows text in, or else the first warning; its
  // subject names the cause.
  ErrCode LostFont() const { return lost_font_; }
  // kWarnEditLeftOut, with what was left out as its subject, once the page has shown more text
  // than is kept; kOk otherwise.
  ErrCode LeftOut() const;
  void GetItem(size_t index, TextItemRecord* item, uint32_t flags) const;

 private:
  struct Code {
    uint32_t value;
    float adjustment;
  };
  struct Style {
    int font;
    int rendering_mode;
    uint32_t fill_color;
    uint32_t stroke_color;
    double font_size;
    double character_spacing;
    double word_spacing;
    double horizontal_scaling;
    double leading;
    double rise;

    bool operator==(const Style&) const = default;
    // Along the writing: to the right, or down the column of a vertical font.
    double Shift(const CTextFont& text_font, double adjustment) const;
    double Advance(const CTextFont& text_font, uint32_t code) const;
    // The spacing in Advance() as a TJ number.
    double Spacing(const CTextFont& text_font, uint32_t code) const;
  };
  static constexpr uint32_t kOwnText = UINT32_MAX;
  static constexpr uint32_t kNoText = UINT32_MAX - 1;

  struct Run {
    CPdfMatrix matrix;
    uint32_t style;
    uint32_t first_code;
    uint32_t code_count;
    bool moved_in_text;
    // The text of its codes, none, or an index in `actual_texts_`.
    uint32_t text = kOwnText;
  };

  // Gives the item the text that it stands for, in place of that of its codes.
  void SetActualText(const WString& text, TextItemRecord* item) const;

  const Style& AddStyle(const CPdfGraphicsState& state);
  void KeepLoss(const CTextFont& font);
  // Style::Advance and Style::Spacing of the style at that index, which never changes until Reset.
  struct CodeMetrics {
    double advance;
    double spacing;
  };
  // Metrics known already are found inline; Measure works them out, and keeps those it may.
  CodeMetrics MetricsOf(uint32_t style, const CTextFont& font, uint32_t code) const {
    if (code < KnownMetrics::kCodes && style == metrics_.style && metrics_.known[code])
      return metrics_.values[code];
    return Measure(style, font, code);
  }
  CodeMetrics Measure(uint32_t style, const CTextFont& font, uint32_t code) const;

  CTextFontTable* fonts_;
  CPdfMatrix rotation_;
  std::vector<Style> styles_;
  std::vector<Run> runs_;
  std::vector<Code> codes_;
  std::vector<WString> actual_texts_;
  size_t actual_depth_ = 0;
  bool actual_given_ = false;  // to an item of the open span
  ErrCode lost_font_ = kOk;
  std::string_view left_out_;
  // The metrics of the one-byte codes of the style last asked, each worked out once: a page shows
  // the same few codes in one style thousands of times, and each again when its item is read.
  struct KnownMetrics {
    static constexpr uint32_t kCodes = 256;
    static constexpr uint32_t kNoStyle = UINT32_MAX;
    uint32_t style = kNoStyle;
    std::bitset<kCodes> known;
    std::array<CodeMetrics, kCodes> values;
  };
  mutable KnownMetrics metrics_;
};
