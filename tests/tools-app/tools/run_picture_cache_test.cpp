#include "tools-app/tools/image_export/run_picture_cache.h"
#include "pdf/edit/pdfe_errors.h"
#include "tests/support/test_util.h"

namespace {

// Pictures of 100 x 100 grey pixels, 10,000 bytes each, whose id is their colour; id 0 cannot be
// decoded and id 1 is damaged.
class RunPictureCache : public testing::Test {
 protected:
  CRunPictureCache MakeCache(uint64_t budget) {
    return CRunPictureCache(budget, [this](CPdfEditDocument*, int32_t id, ImagePagePtr* picture) {
      ++decoded_[id];
      if (id == 0) return kErrEditImage;
      RETURN_IF_FAILED(IQV_CreatePage(100, 100, PagePixelType::kGray8,
                                      static_cast<uint32_t>(id) * 0x010101, picture));
      return id == 1 ? kWarnEditPartialImage : kOk;
    });
  }

  std::map<int32_t, int> decoded_;
};

// Drawings in the order of the run: a picture on every page between others, a failure and a
// damaged picture drawn twice.
constexpr int32_t kDrawings[] = {9, 5, 9, 0, 6, 9, 1, 0, 1, 9};

TEST_F(RunPictureCache, APictureIsDecodedOnceARunAndLetGoAfterItsLastDrawing) {
  for (const uint64_t budget : {CRunPictureCache::kDefaultBudget, uint64_t{0}}) {
    decoded_.clear();
    CRunPictureCache cache = MakeCache(budget);
    for (const int32_t id : kDrawings) cache.Expect(nullptr, id);
    std::vector<ErrCode> results;
    for (const int32_t id : kDrawings) {
      ImagePagePtr picture;
      results.push_back(cache.Take(nullptr, {id}, false, &picture));
      uint32_t color = 0;
      if (picture) {
        EXPECT_OK(IQV_GetPixel(picture.get(), 0, 0, &color));
      }
      EXPECT_EQ(color, picture ? static_cast<uint32_t>(id) * 0x010101 : 0u) << id;
      EXPECT_LE(cache.HeldBytes(), budget) << id;
    }
    EXPECT_EQ(cache.HeldBytes(), 0u);
    const std::vector<ErrCode> expected = {kOk,
                                           kOk,
                                           kOk,
                                           kErrEditImage,
                                           kOk,
                                           kOk,
                                           kWarnEditPartialImage,
                                           kErrEditImage,
                                           kWarnEditPartialImage,
                                           kOk};
    EXPECT_EQ(results, expected) << budget;
    // Without room, a picture that is drawn again is decoded again; a failure never is.
    const int again = budget == 0 ? 4 : 1;
    EXPECT_EQ(decoded_, (std::map<int32_t, int>{
                            {0, 1}, {1, budget == 0 ? 2 : 1}, {5, 1}, {6, 1}, {9, again}}))
        << budget;
  }
}

TEST_F(RunPictureCache, OnlyExpectedDrawingsAreGiven) {
  CRunPictureCache cache = MakeCache(CRunPictureCache::kDefaultBudget);
  cache.Expect(nullptr, 5);
  ImagePagePtr picture;
  EXPECT_OK(cache.Take(nullptr, {5}, false, &picture));
  EXPECT_CODE(cache.Take(nullptr, {5}, false, &picture), kErrEditInvalidArgument);
  EXPECT_CODE(cache.Take(nullptr, {6}, false, &picture), kErrEditInvalidArgument);
}

// A drawing that is skipped, such as one refused by its size, counts as taken: the picture is let
// go after its last drawing all the same, and never decoded for the skipped one.
TEST_F(RunPictureCache, ASkippedDrawingCountsAsTaken) {
  CRunPictureCache cache = MakeCache(CRunPictureCache::kDefaultBudget);
  for (int i = 0; i < 3; ++i) cache.Expect(nullptr, 5);
  ImagePagePtr picture;
  EXPECT_OK(cache.Take(nullptr, {5}, false, &picture));
  EXPECT_GT(cache.HeldBytes(), 0u);
  cache.Skip(nullptr, 5);
  cache.Skip(nullptr, 5);
  EXPECT_EQ(cache.HeldBytes(), 0u);
  EXPECT_CODE(cache.Take(nullptr, {5}, false, &picture), kErrEditInvalidArgument);
  cache.Expect(nullptr, 6);
  cache.Skip(nullptr, 6);
  EXPECT_EQ(decoded_, (std::map<int32_t, int>{{5, 1}}));
}

}  // namespace
