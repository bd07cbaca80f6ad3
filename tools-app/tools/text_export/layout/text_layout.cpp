#include "tools-app/tools/text_export/layout/text_layout.h"

#include "tools-app/tools/text_export/layout/layout_passes.h"

CLayoutMemory::~CLayoutMemory() {
  for (const Block& block : kept_)
    std::pmr::new_delete_resource()->deallocate(block.data, block.bytes, block.alignment);
}

void* CLayoutMemory::do_allocate(size_t bytes, size_t alignment) {
  const auto kept = std::ranges::find_if(kept_, [&](const Block& block) {
    return block.bytes == bytes && block.alignment == alignment;
  });
  if (kept == kept_.end()) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  void* data = kept->data;
  kept_.erase(kept);
  return data;
}

void CLayoutMemory::do_deallocate(void* data, size_t bytes, size_t alignment) {
  kept_.push_back({data, bytes, alignment});
}

void CTextLayout::AddRun(WStringView text, const CTextRun::Metrics& metrics,
                         const PlacementMatrix& matrix, const CRunStyle* style) {
  CTextRun& run = all_runs_.emplace_back(text, metrics, matrix, style, &memory_);
  run.drawn = all_runs_.size() - 1;
  if (!run.box.IsSane()) {
    left_out_far_ = true;
    return;
  }
  WidenTextArea(run);
  runs_.push_back(&run);
}

void CTextLayout::AddPicture(std::shared_ptr<const EncodedPicture> image, const TextBox& box) {
  PlacedPicture& picture = pictures_.emplace_back(PlacedPicture{std::move(image), box, box});
  AddRun(W("I"), {box.Height(), box.Height(), box.Width()}, {1, 0, 0, 1, box.left, box.bottom},
         FindOrAddStyle({.picture = &picture}));
}

void CTextLayout::WidenTextArea(const CTextRun& run) {
  const double room = run.FirstStyle().size;
  if (!run.IsSingleSpace()) {
    text_area_.left = std::min(text_area_.left, run.box.left);
    text_area_.right = std::max(text_area_.right, run.TrimmedRight() + room);
  }
  text_area_.top = std::max(text_area_.top, run.box.top);
  if (run.box.bottom < text_area_.bottom + room)
    text_area_.bottom = std::max(run.box.bottom - room, 0.0);
}

void CTextLayout::SetPictureWrap(PlacedPicture* picture) const {
  const TextBox& own = picture->box;
  TextBox wrap = text_area_;
  const auto is_beside = [&](double y) { return y <= own.top && y >= own.bottom; };
  for (const CTextRun* run : runs_) {
    if (run->FirstStyle().picture == picture || run->IsSingleSpace()) continue;
    const TextBox& other = run->box;
    if (is_beside(other.top) || is_beside(other.bottom)) {
      if (other.right <= own.left) wrap.left = std::max(wrap.left, other.right);
      if (other.left >= own.right) wrap.right = std::min(wrap.right, other.left);
    }
    const bool crosses = other.right > own.left && other.left < own.right;
    if (own.top < other.bottom) wrap.top = std::min(wrap.top, other.bottom);
    if (own.bottom > other.top) wrap.bottom = std::max(wrap.bottom, other.top);
    if (crosses && is_beside(other.bottom)) wrap.top = own.top;
    if (crosses && is_beside(other.top)) wrap.bottom = own.bottom;
  }
  picture->wrap = wrap;
}

void CTextLayout::Analyse(bool find_tables) {
  // A page of blanks only has no extent.
  if (text_area_.left > text_area_.right) return;
  const double scale = std::min(page_box_.Width(), page_box_.Height());
  Tool_DropCopies(&runs_);
  for (PlacedPicture& picture : pictures_) SetPictureWrap(&picture);
  Tool_JoinTurnedRuns(&runs_);
  Tool_JoinInitials(&runs_);
  // A stamp set at a slant across the page, as a watermark or an approval is, or laid over the
  // text in another direction or a larger face, is read after the page's lines, each as a block of
  // its own: among them it would tear them apart.
  TextRuns stamps;
  std::erase_if(runs_, [&](CTextRun* run) {
    if (!Tool_IsSlanted(*run)) return false;
    stamps.push_back(run);
    return true;
  });
  Tool_TakeStampsOverText(&runs_, &stamps, mode_);
  lines_ = Tool_BuildLines(runs_, this);
  for (CTextLine& line : lines_) Tool_PlaceMarks(&line);
  for (const CTextRun* run : runs_) WidenTextArea(*run);
  std::vector<TextBox> columns;
  const std::vector<size_t> column_ends =
      Tool_PartPageIntoColumns(&lines_, text_area_, scale, &columns);
  for (CTextRun* stamp : stamps) {
    stamp->line = static_cast<int>(lines_.size());
    lines_.push_back({stamp->box.top, stamp->box.bottom, {stamp}});
    runs_.push_back(stamp);
  }
  BuildBlocks(scale, columns, column_ends);
  Tool_FindColumnsAndTables(&blocks_, scale, find_tables);
  for (CTextBlock& block : blocks_) {
    for (CTextCell& cell : block.cells) Tool_JoinParagraphs(&cell, scale, mode_);
  }
}

void CTextLayout::BuildBlocks(double scale, std::span<const TextBox> columns,
                              std::span<const size_t> column_ends) {
  std::vector<size_t> block_columns;
  for (size_t column = 0, start = 0; column < columns.size(); start = column_ends[column++]) {
    const std::span<const CTextLine> page =
        std::span(lines_).subspan(start, column_ends[column] - start);
    const TextBox& box = columns[column];
    const std::vector<bool> breaks = Tool_MarkLineGaps(page, scale * kTextBlockGap);
    for (size_t first = 0, last = 0; last < page.size(); ++last) {
      if (last < breaks.size() && !breaks[last]) continue;
      blocks_.push_back({{box.left, page[first].top, box.right, page[last].bottom},
                         page.subspan(first, last - first + 1)});
      block_columns.push_back(column);
      first = last + 1;
    }
  }
  Tool_ReadNotesAfterTheirText(&blocks_, block_columns, columns);
  for (size_t stamp = column_ends.back(); stamp < lines_.size(); ++stamp) {
    const TextBox& box = lines_[stamp].runs.front()->box;
    blocks_.push_back({box, std::span(lines_).subspan(stamp, 1)});
  }
}
