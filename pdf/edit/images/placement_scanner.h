#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/content/form_runner.h"
#include "pdf/edit/pdfe_extract.h"
#include "pdf/objects/color/color_cache.h"

class COptionalContent;
class CTextFont;

struct ImagePlacement {
  PlacementMatrix matrix;  // from the unit square to the page as it is shown
  int32_t id;
  // The cells of a tiling pattern that one fill paints show its pictures again and again; all but
  // the first drawing of each are repeats.
  bool is_repeat = false;
};

// Follows the matrix through a page's content, the forms it draws, the glyphs of its Type3 fonts,
// the cells of its tiling patterns and the appearances of its annotations, and notes it at every
// picture.
class CPlacementScanner {
 public:
  // Gives the id of a picture object.
  using AddImage = std::function<int32_t(CPdfIndirectObject*)>;

  // `shown` is the box of the page as it is shown, which bounds the cells of patterns.
  CPlacementScanner(CFormRunner& forms, AddImage add_image, CPdfDictionary* page_resources,
                    const PdfRect& shown, std::vector<ImagePlacement>* placements);
  ~CPlacementScanner();

  // `matrix` maps the content's own space onto the page as it is shown.
  void Scan(ByteSpan content, CPdfDictionary* resources, const CPdfMatrix& matrix);
  // The annotations as a viewer shows them over the page, which `rotation` turns, with the
  // optional content that the document shows as it opens.
  void ScanAnnotations(CPdfDictionary& page, const CPdfMatrix& rotation,
                       const COptionalContent& optional_content);

  // kWarnEditLeftOut once the page has drawn more pictures than are kept.
  ErrCode LeftOut() const;
  // Inline pictures are not extracted; a page that draws nothing else says so.
  bool DrawsOnlyInlinePictures() const { return inline_pictures_ != 0 && placements_->empty(); }

 private:
  class CContentRun;
  struct ShownFont;

  void Paint(CPdfIndirectObject* object, const CPdfMatrix& matrix);
  void RunForm(CPdfIndirectObject* object, CPdfMatrix matrix, FormStreams streams,
               CPdfDictionary* fallback);
  // Paints the cells of a tiling pattern whose space `base` maps onto the page over `area`, a box
  // of the page.
  void Tile(CPdfIndirectObject* pattern, const CPdfMatrix& base, const PdfRect& area);
  void AddPlacement(const CPdfMatrix& matrix, int32_t id);
  // A cell of a pattern: the first of a drawing, which was counted as it was painted, or a repeat.
  void AddCell(const CPdfMatrix& matrix, int32_t id, bool is_repeat);
  const ShownFont* FindFont(const CPdfObject& font);
  // Whether the resources hold a Type3 font or a pattern that holds pictures.
  bool FollowsText(const CPdfDictionary* resources);

  CFormRunner& forms_;
  AddImage add_image_;
  CPdfDictionary* page_resources_;
  PdfRect shown_;
  std::vector<ImagePlacement>* placements_;
  // For the colour spaces that inline pictures name, which tell how long their data is.
  CPdfColorCache colors_;
  std::unordered_map<const CPdfDictionary*, std::unique_ptr<ShownFont>> fonts_;
  std::unordered_map<const CPdfDictionary*, bool> text_followed_;
  bool is_full_ = false;
  size_t pictures_ = 0;
  size_t repeats_ = 0;
  size_t inline_pictures_ = 0;
  // Within a glyph that takes its colour from the text, after its d1, or a cell of a pattern that
  // takes it from the fill.
  bool is_uncoloured_ = false;
  size_t glyph_depth_ = 0;
};
