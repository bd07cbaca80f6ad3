#pragma once

#include <deque>
#include <memory_resource>
#include <set>

#include "tools-app/tools/text_export/layout/text_block.h"

// Memory for the layouts of one page after another: the blocks that a page's layout gives back
// are kept and handed out again, as each page asks for blocks of the same few sizes. A page of
// text takes a few hundred kilobytes; given back to the heap each time, the heap gave them back to
// the system and took them again for every page.
class CLayoutMemory final : public std::pmr::memory_resource {
 public:
  CLayoutMemory() = default;
  CLayoutMemory(const CLayoutMemory&) = delete;
  CLayoutMemory& operator=(const CLayoutMemory&) = delete;
  ~CLayoutMemory() override;

 private:
  struct Block {
    void* data;
    size_t bytes;
    size_t alignment;
  };

  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void* data, size_t bytes, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::vector<Block> kept_;
};

// Rebuilds the lines, blocks, columns, tables and paragraphs of one page from its positioned text.
class CTextLayout {
 public:
  // The layout takes its memory from `memory`, which must outlive it.
  CTextLayout(const TextBox& page_box, WordSpaceMode mode,
              std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : memory_(memory), page_box_(page_box), mode_(mode) {}

  const CRunStyle* FindOrAddStyle(const CRunStyle& style) { return &*styles_.insert(style).first; }
  // The text must not be empty. Pictures come after all text.
  void AddRun(WStringView text, const CTextRun::Metrics& metrics, const PlacementMatrix& matrix,
              const CRunStyle* style);
  void AddPicture(std::shared_ptr<const EncodedPicture> image, const TextBox& box);
  // Runs all passes. Without `find_tables` every block is plain text or columns of running text.
  void Analyse(bool find_tables);

  bool IsEmpty() const { return all_runs_.empty() && pictures_.empty(); }
  // Whether text was left out because it lies TextBox::kFarthest or more from the page's corner.
  bool LeftOutFar() const { return left_out_far_; }
  const TextBox& PageBox() const { return page_box_; }
  const TextBox& TextArea() const { return text_area_; }
  WordSpaceMode SpaceMode() const { return mode_; }
  const std::vector<CTextBlock>& Blocks() const { return blocks_; }

 private:
  static constexpr double kFar = 99999999;

  void WidenTextArea(const CTextRun& run);
  void SetPictureWrap(PlacedPicture* picture) const;
  // The lines of each column end at its `column_ends`; those after the last are stamps, a block
  // each.
  void BuildBlocks(double scale, std::span<const TextBox> columns,
                   std::span<const size_t> column_ends);

  std::pmr::monotonic_buffer_resource memory_;
  TextBox page_box_;
  WordSpaceMode mode_;
  TextBox text_area_{kFar, -kFar, -kFar, kFar};
  std::set<CRunStyle> styles_;
  std::deque<PlacedPicture> pictures_;
  std::pmr::deque<CTextRun> all_runs_{&memory_};
  TextRuns runs_;
  bool left_out_far_ = false;
  std::vector<CTextLine> lines_;
  std::vector<CTextBlock> blocks_;
};
