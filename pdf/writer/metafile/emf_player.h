#pragma once

#include <unordered_map>

#include "pdf/writer/canvas/form.h"
#include "pdf/writer/metafile/emf_clip.h"
#include "pdf/writer/metafile/emf_mapping.h"
#include "pdf/writer/metafile/emf_objects.h"
#include "pdf/writer/metafile/emf_strips.h"
#include "pdf/writer/metafile/emf_text.h"

struct FontInfo;

// What SaveDC saves.
struct CEmfState {
  CEmfMapping mapping;
  CEmfClip clip;
  CEmfPen pen;
  CEmfBrush brush;
  CEmfFont font;
  std::shared_ptr<const CEmfObject> palette;
  PdfwPoint position;  // logical units
  PdfwFillRule fill_rule = PdfwFillRule::kEvenOdd;
  EmfMixMode mix_mode = EmfMixMode::kCopy;
  bool clockwise_arcs = false;
  bool opaque_background = true;
  uint32_t text_align = 0;
  uint32_t text_color = 0;
  uint32_t background_color = 0xFFFFFF;
  double miter_limit = 10;
};

// Draws the records of a metafile on a form. It keeps the state of a device context itself, and
// gives the canvas the clip, pen and brush only when something is painted. A record that is damaged
// or has no equivalent in PDF draws nothing.
class CEmfPlayer {
 public:
  CEmfPlayer(CPdfForm& form, const EmfHeader& header);

  void Play(std::span<const EmfRecord> records);

 private:
  enum class PathState { kNone, kOpenLine, kInBracket, kAfterBracket };

  // The bool functions answer false for a record that is not theirs.

  // emf_player.cpp
  void PlayRecord(const EmfRecord& record);
  bool PlayAttribute(const EmfRecord& record);
  void PlayObject(const EmfRecord& record);
  std::shared_ptr<const CEmfObject> FindObject(uint32_t handle) const;
  void SelectHandle(uint32_t handle);
  void RestoreLevel(int32_t level);
  EmfColorContext Colors() const;
  // False while nothing is to show.
  bool BeginPainting();
  void SelectBrush(const CEmfBrush& brush, PdfPaint paint);

  // emf_player_shapes.cpp
  bool PlayShape(const EmfRecord& record);
  bool PlayPathBracket(const EmfRecord& record);
  void PlayPoly(EmfType type, CByteReader fields, bool narrow);
  void PlayPolyPoly(CByteReader fields, bool narrow, bool closed);
  void PlayPolyDraw(CByteReader fields, bool narrow);
  void PlayBoxShape(EmfType type, CByteReader fields);
  void AddArc(EmfType type, const PdfwRect& box, PdfwPoint start, PdfwPoint end);
  void PlayAngleArc(CByteReader fields);
  void PlayLineTo(CByteReader fields);
  CEmfPath& BeginShape();
  void EndShape(bool fill, bool mitered = false);
  void FlushLine();
  void PaintPath(bool fill, bool stroke, bool mitered = false);

  // emf_player_areas.cpp
  bool PlayArea(const EmfRecord& record);
  void PlayClipRect(CByteReader fields, EmfRegionMode mode);
  void PlayClipRegion(CByteReader fields);
  void PlayRegion(CByteReader fields, bool frame);
  void PlayGradient(CByteReader fields);
  bool PlayBitmap(const EmfRecord& record);
  std::optional<EmfBlit> TakeAndMask(const EmfBlit& blit);
  void FlushPicture();
  void DrawPicture(EmfPicture picture);
  CEmfPath RectanglePath(const PdfwRect& logical) const;

  // emf_player_text.cpp
  bool PlayText(const EmfRecord& record);
  void DrawRun(const EmfText& text);
  void ShowRun(const EmfText& text, const FontInfo& info, double size,
               const CPdfWriterMatrix& baseline, std::span<const double> offsets);

  CPdfForm& form_;
  std::span<const EmfRecord> pending_;  // behind the record that is being played
  CEmfState state_;
  std::vector<CEmfState> saved_;
  std::unordered_map<uint32_t, std::shared_ptr<const CEmfObject>> objects_;
  CEmfClip applied_clip_;

  CEmfPath path_;
  PathState path_state_ = PathState::kNone;
  CEmfStrips strips_;

  // The shapes that a raster idiom turns into a clip.
  uint32_t clip_shapes_ = 0;
  CEmfPath clip_shape_;
  std::optional<CEmfClip> clip_before_shapes_;
};
