#include "ui/draw/skin_blend.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr uint32_t Gray(int level, int alpha = 255) {
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(level) * 0x010101;
}

constexpr int kNeutral = 235;

struct Picture {
  Picture(SIZE size, uint32_t fill) : size(size), pixels(size.cx * size.cy, fill) {}
  uint32_t At(int x, int y) const { return pixels[y * size.cx + x]; }
  SkinPixels Target() { return {pixels, size}; }
  SkinConstPixels Source() const { return {pixels, size}; }

  SIZE size;
  std::vector<uint32_t> pixels;
};

TEST(SkinBlend, LightensAndDarkensAroundTheNeutralGray) {
  Picture target({4, 1}, 0x40000000 | Gray(100));
  Picture source({4, 1}, 0);
  source.pixels = {Gray(kNeutral), Gray(255), Gray(135), Gray(0, 0)};
  Ui_BlendSkinBlock(target.Target(), source.Source(), {{0, 0}, {0, 0}, {4, 1}}, 1, kNeutral);
  EXPECT_EQ(target.pixels, (std::vector<uint32_t>{0x40000000 | Gray(100), 0x40000000 | Gray(120),
                                                  0x40000000 | Gray(0), 0x40000000 | Gray(100)}))
      << "the target keeps its alpha; a transparent source pixel changes nothing";
}

TEST(SkinBlend, OpacityAndAlphaWeighTheChange) {
  for (const auto& [alpha, opacity, expected] :
       {std::tuple{255, 1.0, 100}, {255, 0.4, 160}, {51, 1.0, 180}}) {
    Picture target({1, 1}, Gray(200));
    const Picture source({1, 1}, Gray(kNeutral - 100, alpha));
    Ui_BlendSkinBlock(target.Target(), source.Source(), {{0, 0}, {0, 0}, {1, 1}}, opacity,
                      kNeutral);
    EXPECT_EQ(target.At(0, 0) & 0xFF, static_cast<uint32_t>(expected)) << alpha << " " << opacity;
  }
}

TEST(SkinBlend, BlockIsCutAtTheEdgesOfBothPictures) {
  Picture target({10, 4}, Gray(100));
  const Picture source({6, 6}, Gray(255));
  Ui_BlendSkinBlock(target.Target(), source.Source(), {{7, 2}, {0, 0}, {8, 8}}, 1, kNeutral);
  EXPECT_EQ(std::count(target.pixels.begin(), target.pixels.end(), Gray(120)), 3 * 2);
  EXPECT_EQ(target.At(9, 3), Gray(120));

  Picture untouched({10, 4}, Gray(100));
  for (const SkinBlock& outside : {SkinBlock{{-1, 0}, {0, 0}, {2, 2}},
                                   {{0, 0}, {6, 0}, {2, 2}},
                                   {{10, 0}, {0, 0}, {2, 2}},
                                   {{0, 0}, {0, 0}, {0, 2}}}) {
    Ui_BlendSkinBlock(untouched.Target(), source.Source(), outside, 1, kNeutral);
  }
  EXPECT_EQ(untouched.pixels, Picture({10, 4}, Gray(100)).pixels);
}

TEST(SkinBlend, NegativeSizesRepeatOneRowOrColumn) {
  Picture source({3, 2}, Gray(kNeutral));
  source.pixels[1] = Gray(255);  // (1, 0)
  Picture rows({3, 5}, Gray(100));
  Ui_BlendSkinBlock(rows.Target(), source.Source(), {{0, 0}, {0, 0}, {3, -5}}, 1, kNeutral);
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(rows.At(0, y), Gray(100));
    EXPECT_EQ(rows.At(1, y), Gray(120));
  }
  Picture columns({3, 2}, Gray(100));
  Ui_BlendSkinBlock(columns.Target(), source.Source(), {{0, 0}, {1, 0}, {-3, 1}}, 1, kNeutral);
  EXPECT_EQ(columns.At(0, 0), Gray(120));
  EXPECT_EQ(columns.At(2, 0), Gray(120));
  EXPECT_EQ(columns.At(0, 1), Gray(100));
}

bool Holds(const std::vector<SkinBlock>& blocks, const SkinBlock& wanted) {
  return std::any_of(blocks.begin(), blocks.end(), [&](const SkinBlock& block) {
    return block.target.x == wanted.target.x && block.target.y == wanted.target.y &&
           block.source.x == wanted.source.x && block.source.y == wanted.source.y &&
           block.size.cx == wanted.size.cx && block.size.cy == wanted.size.cy;
  });
}

// How many blocks cover each pixel of the face.
std::vector<int> Coverage(SIZE face, const std::vector<SkinBlock>& blocks) {
  std::vector<int> counts(face.cx * face.cy);
  for (const SkinBlock& block : blocks) {
    for (int y = 0; y < std::abs(block.size.cy); ++y) {
      for (int x = 0; x < std::abs(block.size.cx); ++x) {
        ++counts[(block.target.y + y) * face.cx + block.target.x + x];
      }
    }
  }
  return counts;
}

TEST(SkinFrame, TallFaceStretchesTheRowAtTheSlice) {
  const std::vector<SkinBlock> blocks = Ui_SkinFrameBlocks({120, 60}, {100, 51}, 16);
  EXPECT_TRUE(Holds(blocks, {{0, 16}, {0, 16}, {16, -28}}));
  EXPECT_TRUE(Holds(blocks, {{104, 44}, {84, 35}, {16, 16}}));
  EXPECT_TRUE(Holds(blocks, {{16, 0}, {16, 0}, {-88, 16}}));
  EXPECT_EQ(blocks.size(), 8u) << "the middle is left out";
}

TEST(SkinFrame, EveryFaceSizeIsCoveredOnceAroundItsMiddle) {
  for (const SIZE face : {SIZE{120, 60}, SIZE{40, 23}, SIZE{31, 17}, SIZE{5, 3}, SIZE{1, 1}}) {
    const std::vector<int> counts = Coverage(face, Ui_SkinFrameBlocks(face, {100, 51}, 16));
    for (int y = 0; y < face.cy; ++y) {
      for (int x = 0; x < face.cx; ++x) {
        const bool middle = x >= 16 && x < face.cx - 16 && y >= 16 && y < face.cy - 16;
        EXPECT_EQ(counts[y * face.cx + x], middle ? 0 : 1) << face.cx << "x" << face.cy;
      }
    }
  }
  // A short face takes the picture's bottom rows, where its lower edge is drawn.
  EXPECT_TRUE(Holds(Ui_SkinFrameBlocks({40, 23}, {100, 51}, 16), {{24, 12}, {84, 40}, {16, 11}}));
}

}  // namespace
