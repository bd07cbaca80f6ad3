#include <utility>

#include "imaging/core/iqv_page.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/metafile/emf_player.h"

namespace {

constexpr size_t kRectSize = 16;
constexpr size_t kVertexSize = 16;

std::optional<CRectSet> ReadRegion(CByteReader& fields) {
  fields.Skip(8);  // the header's size and type
  const uint64_t count = fields.U32();
  fields.Skip(4 + kEmfBoundsSize);
  CByteReader data(fields.Take(count * kRectSize), ByteOrder::kLittle);
  if (!fields.Ok()) return std::nullopt;
  std::vector<ImgRect> rects;
  while (!data.AtEnd()) rects.push_back({data.I32(), data.I32(), data.I32(), data.I32()});
  return CRectSet(rects);
}

// Of each 16-bit component the high byte counts.
PdfGradientVertex ReadVertex(CByteReader& reader, const CPdfWriterMatrix& to_form) {
  const PdfwPoint point = to_form.Apply(Emf_ReadPoint(reader));
  uint32_t color = 0;
  for (const int shift : {0, 8, 16}) color |= reader.U16() >> 8 << shift;
  reader.U16();  // alpha
  return {point.x, point.y, color};
}

// A mask must have the size of its image.
void AttachMask(CPdfWriterDocument& document, uint32_t image, ImagePagePtr mask) {
  const CPdfImage& masked = *document.FindImage(image);
  uint32_t index = 0;
  IQV_ResizePage(mask.get(), masked.GetWidth(), masked.GetHeight(), ImgResample::kLinear);
  if (Err_Succeeded(document.AddImage(std::move(mask), &index)))
    document.SetImageMask(image, index);
}

}  // namespace

bool CEmfPlayer::PlayArea(const EmfRecord& record) {
  switch (record.type) {
    case EmfType::kIntersectClipRect:
      PlayClipRect(record.Fields(), EmfRegionMode::kAnd);
      break;
    case EmfType::kExcludeClipRect:
      PlayClipRect(record.Fields(), EmfRegionMode::kDiff);
      break;
    case EmfType::kExtSelectClipRgn:
      PlayClipRegion(record.Fields());
      break;
    case EmfType::kSetMetaRgn:
      state_.clip.SetMetaRegion();
      break;
    case EmfType::kFillRgn:
    case EmfType::kFrameRgn:
      PlayRegion(record.Fields(), record.type == EmfType::kFrameRgn);
      break;
    case EmfType::kGradientFill:
      PlayGradient(record.Fields());
      break;
    default:
      return false;
  }
  return true;
}

CEmfPath CEmfPlayer::RectanglePath(const PdfwRect& logical) const {
  CEmfPath path;
  path.SetTransform(state_.mapping.ToForm());
  if (!logical.IsFlat()) path.Rectangle(logical);
  return path;
}

void CEmfPlayer::PlayClipRect(CByteReader fields, EmfRegionMode mode) {
  const PdfwRect rect = Emf_ReadRect(fields);
  if (fields.Ok()) state_.clip.CombinePath(RectanglePath(rect), PdfwFillRule::kNonZero, mode);
}

void CEmfPlayer::PlayClipRegion(CByteReader fields) {
  const uint32_t size = fields.U32();
  const auto mode = static_cast<EmfRegionMode>(fields.U32());
  if (size == 0 && mode == EmfRegionMode::kCopy) return state_.clip.Reset();
  if (const auto region = ReadRegion(fields)) state_.clip.CombineRegion(*region, mode);
}

void CEmfPlayer::PlayRegion(CByteReader fields, bool frame) {
  fields.Skip(kEmfBoundsSize + 4);
  const std::shared_ptr<const CEmfObject> object = FindObject(fields.U32());
  const auto* brush = std::get_if<CEmfBrush>(object.get());
  const PdfwPoint stroke = frame ? Emf_ReadPoint(fields) : PdfwPoint();
  const std::optional<CRectSet> region = ReadRegion(fields);
  if (!brush || brush->is_null || !region || !BeginPainting()) return;

  CEmfPath outline;
  outline.SetTransform(state_.mapping.ToForm());
  outline.AddOutlines(*region);
  if (frame) {
    const PdfwSize unit = state_.mapping.UnitSize();
    const double width = (std::abs(stroke.x) * unit.width + std::abs(stroke.y) * unit.height) / 2;
    CEmfPen{.width = width}.Select(form_, 1, true);
  }
  SelectBrush(*brush, frame ? PdfPaint::kStroke : PdfPaint::kFill);
  outline.Replay(form_);
  if (frame) {
    form_.Stroke(false);
  } else {
    form_.Fill(false, false, PdfwFillRule::kNonZero);
  }
}

void CEmfPlayer::PlayGradient(CByteReader fields) {
  fields.Skip(kEmfBoundsSize);
  const uint64_t vertex_count = fields.U32();
  const uint64_t shape_count = fields.U32();
  const auto mode = static_cast<PdfGradientMode>(fields.U32());
  const size_t shape_size = mode == PdfGradientMode::kTriangles ? 12 : 8;
  CByteReader vertex_data(fields.Take(vertex_count * kVertexSize), ByteOrder::kLittle);
  CByteReader index_data(fields.Take(shape_count * shape_size), ByteOrder::kLittle);
  if (!fields.Ok() || !BeginPainting()) return;

  std::vector<PdfGradientVertex> vertices;
  while (!vertex_data.AtEnd()) vertices.push_back(ReadVertex(vertex_data, state_.mapping.ToForm()));
  std::vector<uint32_t> indexes;
  while (!index_data.AtEnd()) indexes.push_back(index_data.U32());
  form_.FillShading(vertices, indexes, mode);
}

bool CEmfPlayer::PlayBitmap(const EmfRecord& record) {
  const std::optional<EmfBlit> blit = Emf_ReadBlit(record);
  if (!blit) return false;
  if (blit->operation == EmfRop3::kPatternCopy || blit->operation == EmfRop3::kPatternAnd) {
    FlushPicture();
    if (state_.brush.is_null || !BeginPainting()) return true;
    SelectBrush(state_.brush, PdfPaint::kFill);
    RectanglePath(blit->target).Replay(form_);
    form_.Fill(false, false, PdfwFillRule::kNonZero);
    return true;
  }
  const bool is_dib = record.type == EmfType::kStretchDiBits;
  if ((!Emf_UsesSource(blit->operation) && blit->mask.info.empty()) ||
      (is_dib && blit->operation == EmfRop3::kSourcePaint)) {
    return true;
  }
  const std::optional<EmfBlit> mask = TakeAndMask(*blit);
  if (auto picture = Emf_DecodePicture(*blit, mask ? &*mask : nullptr, Colors().palette)) {
    if (!strips_.Accepts(*picture)) FlushPicture();
    strips_.Add(std::move(*picture));
  }
  return true;
}

// A picture with transparent parts is painted with XOR, its mask with AND, and itself with XOR
// again.
std::optional<EmfBlit> CEmfPlayer::TakeAndMask(const EmfBlit& blit) {
  if (blit.operation != EmfRop3::kSourceInvert || pending_.size() < 2) return std::nullopt;
  const std::optional<EmfBlit> mask = Emf_ReadBlit(pending_[0]);
  const std::optional<EmfBlit> again = Emf_ReadBlit(pending_[1]);
  if (!mask || !again || mask->operation != EmfRop3::kSourceAnd ||
      again->operation != EmfRop3::kSourceInvert) {
    return std::nullopt;
  }
  pending_ = pending_.subspan(2);
  return mask;
}

void CEmfPlayer::FlushPicture() {
  if (!strips_.IsEmpty()) DrawPicture(strips_.Join());
}

void CEmfPlayer::DrawPicture(EmfPicture picture) {
  CPdfWriterDocument& document = form_.Document();
  uint32_t index = 0;
  if (!BeginPainting() || Err_Failed(document.AddImage(std::move(picture.pixels), &index))) return;
  document.SetImageTransparentColor(index, picture.transparent_color);
  if (picture.mask) {
    AttachMask(document, index, std::move(picture.mask));
  } else if (picture.operation == EmfRop3::kSourceAnd) {
    document.FindImage(index)->SetStencil(true);
    form_.SetFillColor(0);
  } else if (picture.operation == EmfRop3::kPatternWhereBlack) {
    document.FindImage(index)->SetStencil(true);
    SelectBrush(state_.brush, PdfPaint::kFill);
  }
  form_.SaveState();
  if (Err_Succeeded(form_.ConcatMatrix(
          Geo_MapOnto({1, 1}, picture.target).Concat(state_.mapping.ToForm())))) {
    form_.DrawXObject(index, {0, 1, 1, 0});
  }
  form_.RestoreState();
}
