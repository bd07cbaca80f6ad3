#pragma once

#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/content/form_runner.h"
#include "pdf/edit/text/optional_content.h"
#include "pdf/edit/text/text_item_list.h"

class CPdfColorCache;

// Follows the graphics and text state through a page or a form, and collects the text shown. An
// operator with wrong operands, or in the wrong place, has no effect.
class CContentInterpreter {
 public:
  struct Context {
    CPdfColorCache& colors;
    CTextFontTable& fonts;
    CFormRunner& forms;
    CTextItemList& items;
    CPdfDictionary* page_resources;  // also for a form without any
    const COptionalContent& optional_content;
  };

  CContentInterpreter(const Context& context, ByteSpan content, CPdfDictionary* resources,
                      const CPdfGraphicsState& state)
      : context_(context),
        reader_(content, resources, context.colors),
        resources_(resources),
        state_(state) {}

  void Run();

 private:
  // Each answers whether the operator is one of its own.
  bool ExecuteGraphics(PdfOperatorCode op);
  bool ExecuteColor(PdfOperatorCode op);
  bool ExecuteTextState(PdfOperatorCode op);
  void ExecuteInTextObject(PdfOperatorCode op);

  const CPdfObject& FindNamedResource(std::string_view category, size_t from_end = 0) const;
  void PushState();
  void PopState();
  void DrawForm();
  void SetColorSpace(CPdfColor* color);
  void SetColor(CPdfColor* color, std::string_view device_space);
  void SetFont();
  void MoveToLine(double x, double y);
  void ShowOnNextLine(bool with_spacing);
  void Show(std::span<const CPdfObject> elements);
  void BeginMarkedContent(bool with_properties);
  void EndMarkedContent();
  bool IsHidden() const { return hidden_by_caller_ || hiding_marks_ > 0; }

  const Context& context_;
  CContentReader reader_;
  CPdfDictionary* resources_;
  CPdfGraphicsState state_;
  std::vector<CPdfGraphicsState> saved_;
  size_t unsaved_ = 0;  // levels beyond the deepest that is kept
  bool in_text_ = false;
  // A cm inside a text object, which is not applied, may have moved what follows, up to the Q of a
  // q before it.
  bool moved_in_text_ = false;
  std::vector<bool> saved_moved_;  // beside `saved_`
  struct Mark {
    bool hides = false;       // what it holds, as optional content turned off
    bool gives_text = false;  // an ActualText that stands for what it shows
  };
  // Of the marked content open.
  std::vector<Mark> marks_;
  size_t hiding_marks_ = 0;
  bool hidden_by_caller_ = false;  // a form drawn inside hidden content
};
