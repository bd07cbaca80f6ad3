#include "pdf/writer/metafile/emf_player.h"

namespace {

constexpr size_t kMostLevels = 4096;
constexpr uint32_t kOpaqueMode = 2;
constexpr uint32_t kAlternateFill = 1;
constexpr uint32_t kClockwise = 2;

CEmfState InitialState(const CPdfForm& form, const EmfHeader& header) {
  const CEmfMapping mapping(header);
  return {mapping, CEmfClip(form.Box(), mapping.DeviceToForm())};
}

// GDI stores an integer, although the field is declared as a real.
double ReadMiterLimit(CByteReader fields) {
  const uint32_t integer = CByteReader(fields).U32();
  return integer <= UINT16_MAX ? 1.0 * integer : fields.F32();
}

}  // namespace

CEmfPlayer::CEmfPlayer(CPdfForm& form, const EmfHeader& header)
    : form_(form), state_(InitialState(form, header)), applied_clip_(state_.clip) {
  form_.SetFlatness(1);
  // The level that holds the clip.
  form_.SaveState();
}

void CEmfPlayer::Play(std::span<const EmfRecord> records) {
  for (pending_ = records; !pending_.empty();) {
    const EmfRecord& record = pending_.front();
    pending_ = pending_.subspan(1);
    if (!record.dropped) PlayRecord(record);
    if (record.clip_shapes > 0) {
      clip_shapes_ = record.clip_shapes;
      clip_shape_.Clear();
    }
    if (record.ends_clip) {
      FlushPicture();
      clip_shapes_ = 0;
      if (clip_before_shapes_) state_.clip = *clip_before_shapes_;
      clip_before_shapes_.reset();
    }
  }
  FlushLine();
  FlushPicture();
}

void CEmfPlayer::PlayRecord(const EmfRecord& record) {
  if (record.type != EmfType::kLineTo && record.type != EmfType::kSetPixelV) FlushLine();
  if (PlayBitmap(record)) return;
  FlushPicture();
  if (state_.mapping.Play(record) || PlayAttribute(record) || PlayShape(record) ||
      PlayPathBracket(record) || PlayArea(record) || PlayText(record)) {
    return;
  }
  PlayObject(record);
}

bool CEmfPlayer::PlayAttribute(const EmfRecord& record) {
  CByteReader fields = record.Fields();
  switch (record.type) {
    case EmfType::kSetBkMode:
      state_.opaque_background = fields.U32() == kOpaqueMode;
      break;
    case EmfType::kSetPolyFillMode:
      state_.fill_rule =
          fields.U32() == kAlternateFill ? PdfwFillRule::kEvenOdd : PdfwFillRule::kNonZero;
      break;
    case EmfType::kSetRop2:
      state_.mix_mode = static_cast<EmfMixMode>(fields.U32());
      break;
    case EmfType::kSetTextAlign:
      state_.text_align = fields.U32();
      break;
    case EmfType::kSetTextColor:
      state_.text_color = Colors().Resolve(fields.U32());
      break;
    case EmfType::kSetBkColor:
      state_.background_color = Colors().Resolve(fields.U32());
      break;
    case EmfType::kSetArcDirection:
      state_.clockwise_arcs = fields.U32() == kClockwise;
      break;
    case EmfType::kSetMiterLimit:
      state_.miter_limit = ReadMiterLimit(fields);
      break;
    case EmfType::kMoveToEx:
      state_.position = Emf_ReadPoint(fields);
      if (path_state_ == PathState::kInBracket) BeginShape().MoveTo(state_.position);
      break;
    case EmfType::kSaveDc:
      if (saved_.size() < kMostLevels) saved_.push_back(state_);
      break;
    case EmfType::kRestoreDc:
      RestoreLevel(fields.I32());
      break;
    default:
      return false;
  }
  return true;
}

// A negative level counts back from the current one.
void CEmfPlayer::RestoreLevel(int32_t level) {
  const int64_t index = level < 0 ? std::ssize(saved_) + level : level - 1;
  if (index < 0 || index >= std::ssize(saved_)) return;
  state_ = saved_[index];
  saved_.erase(saved_.begin() + index, saved_.end());
}

void CEmfPlayer::PlayObject(const EmfRecord& record) {
  const uint32_t handle = record.Fields().U32();
  if (record.type == EmfType::kSelectObject) {
    SelectHandle(handle);
  } else if (record.type == EmfType::kSelectPalette) {
    state_.palette = FindObject(handle);
  } else if (record.type == EmfType::kDeleteObject) {
    objects_.erase(handle);
  } else if (auto object = Emf_CreateObject(record, Colors(), form_.Document())) {
    objects_[handle] = std::make_shared<const CEmfObject>(std::move(*object));
  }
}

std::shared_ptr<const CEmfObject> CEmfPlayer::FindObject(uint32_t handle) const {
  if (const auto found = objects_.find(handle); found != objects_.end()) return found->second;
  const std::optional<CEmfObject> stock = Emf_GetStockObject(handle);
  return stock ? std::make_shared<const CEmfObject>(*stock) : nullptr;
}

void CEmfPlayer::SelectHandle(uint32_t handle) {
  const std::shared_ptr<const CEmfObject> object = FindObject(handle);
  if (const auto* pen = std::get_if<CEmfPen>(object.get())) state_.pen = *pen;
  if (const auto* brush = std::get_if<CEmfBrush>(object.get())) state_.brush = *brush;
  if (const auto* font = std::get_if<CEmfFont>(object.get())) state_.font = *font;
}

EmfColorContext CEmfPlayer::Colors() const {
  EmfColorContext colors{{}, state_.text_color, state_.background_color};
  if (const auto* palette = std::get_if<EmfPalette>(state_.palette.get()))
    colors.palette = *palette;
  return colors;
}

bool CEmfPlayer::BeginPainting() {
  if (state_.mix_mode == EmfMixMode::kNop) return false;
  state_.clip.ApplyTo(form_, &applied_clip_);
  return true;
}

void CEmfPlayer::SelectBrush(const CEmfBrush& brush, PdfPaint paint) {
  brush.Select(form_, paint, state_.opaque_background ? state_.background_color : kPdfwNoColor);
}
