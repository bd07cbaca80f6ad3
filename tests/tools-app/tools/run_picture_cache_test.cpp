#include "tools-app/tools/image_export/run_picture_cache.h"

#include <algorithm>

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

  // The same pictures, as pages whose rows are read as they are written.
  CRunPictureCache MakeStreamingCache(uint64_t budget) {
    return CRunPictureCache(
        budget,
        [this](CPdfEditDocument*, int32_t id, ImagePagePtr* picture) {
          ++decoded_[id];
          return IQV_CreatePage(100, 100, PagePixelType::kGray8,
                                static_cast<uint32_t>(id) * 0x010101, picture);
        },
        [this](CPdfEditDocument*, int32_t id, PdfImageRowsDone done, ImagePagePtr* picture) {
          ++opened_[id];
          if (id == 0) return kErrEditImage;
          return IQV_CreateRowPage(100, 100, PagePixelType::kGray8, {},
                                   std::make_unique<CLevelRows>(id, std::move(done)), picture);
        });
  }

  // Rows of one grey level; level 1 is damaged.
  class CLevelRows final : public CPageRowSource {
   public:
    CLevelRows(int32_t level, PdfImageRowsDone done) : level_(level), done_(std::move(done)) {}
    ErrCode NextRow(MutableByteSpan row) override {
      std::ranges::fill(row, static_cast<uint8_t>(level_));
      return kOk;
    }
    ErrCode Finish() override {
      const ErrCode found = level_ == 1 ? kWarnEditPartialImage : kOk;
      done_(found);
      return found;
    }
    bool KeepsIndexesInPalette() const override { return true; }

   private:
    int32_t level_;
    PdfImageRowsDone done_;
  };

  std::map<int32_t, int> decoded_;
  std::map<int32_t, int> opened_;
};

// Drawings in the order of the run: a picture on every page between others, a failure and a
// damaged picture drawn twice.
constexpr int32_t kDrawings[] = {9, 5, 9, 0, 6, 9, 1, 0, 1, 9};

TEST_F(RunPictureCache, APictureIsDecodedOnceARunAndLetGoAfterItsLastDrawing) {
  for (const uint64_t budget : {CRunPictureCache::kDefaultBudget, uint64_t{0}}) {
    decoded_.clear();
    CRunPictureCache cache = MakeCache(budget);
    for (const int32_t id : kDrawings) cache.Expect({nullptr, id});
    std::vector<ErrCode> results;
    for (const int32_t id : kDrawings) {
      ImagePagePtr picture;
      results.push_back(cache.Take({nullptr, id}, nullptr, {id}, false, &picture));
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

TEST_F(RunPictureCache, DrawingsOfAPictureThatIsNotHeldComeAsRowsToRead) {
  const PlacementMatrix mirrored = {-1, 0, 0, 1, 0, 0};
  for (const uint64_t budget : {CRunPictureCache::kDefaultBudget, uint64_t{0}}) {
    decoded_.clear();
    opened_.clear();
    CRunPictureCache cache = MakeStreamingCache(budget);
    for (const int32_t id : kDrawings) cache.Expect({nullptr, id});
    cache.Expect({nullptr, 7});
    std::vector<ErrCode> told;
    const PdfImageRowsDone tell = [&](ErrCode code) { told.push_back(code); };
    size_t pending = 0;
    for (const int32_t id : kDrawings) {
      ImagePagePtr picture;
      const ErrCode taken = cache.Take({nullptr, id}, nullptr, {id}, false, &picture, tell);
      EXPECT_EQ(Err_Failed(taken), id == 0) << id;
      uint32_t state = 0;
      if (picture && Err_Succeeded(IQV_GetPageState(picture.get(), &state)) && state != 0) {
        ++pending;
      }
      uint32_t color = 0;
      if (picture) {
        EXPECT_OK(IQV_GetPixel(picture.get(), 0, 0, &color));
      }
      EXPECT_EQ(color, picture ? static_cast<uint32_t>(id) * 0x010101 : 0u) << id;
      EXPECT_LE(cache.HeldBytes(), budget) << id;
    }
    // A mirrored drawing needs the whole picture.
    ImagePagePtr turned;
    EXPECT_OK(cache.Take({nullptr, 7}, nullptr, {7, mirrored}, true, &turned, tell));
    uint32_t state = 0;
    EXPECT_OK(IQV_GetPageState(turned.get(), &state));
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(cache.HeldBytes(), 0u);
    // Held, a picture is read once and its drawings but the last are copies of it; without room,
    // each drawing reads its rows as it is written. A failure is tried once.
    EXPECT_EQ(pending, budget == 0 ? 8u : 2u) << budget;
    EXPECT_EQ(opened_,
              (std::map<int32_t, int>{
                  {0, 1}, {1, budget == 0 ? 2 : 1}, {5, 1}, {6, 1}, {9, budget == 0 ? 4 : 1}}))
        << budget;
    EXPECT_EQ(decoded_, (std::map<int32_t, int>{{7, 1}})) << budget;
    // A damaged picture read as it is written tells of its damage once read; one held, as it is
    // taken.
    EXPECT_EQ(std::ranges::count(told, kWarnEditPartialImage), budget == 0 ? 2 : 0) << budget;
  }
}

TEST_F(RunPictureCache, OnlyExpectedDrawingsAreGiven) {
  CRunPictureCache cache = MakeCache(CRunPictureCache::kDefaultBudget);
  cache.Expect({nullptr, 5});
  ImagePagePtr picture;
  EXPECT_OK(cache.Take({nullptr, 5}, nullptr, {5}, false, &picture));
  EXPECT_CODE(cache.Take({nullptr, 5}, nullptr, {5}, false, &picture), kErrEditInvalidArgument);
  EXPECT_CODE(cache.Take({nullptr, 6}, nullptr, {6}, false, &picture), kErrEditInvalidArgument);
}

// A drawing that is skipped, such as one refused by its size, counts as taken: the picture is let
// go after its last drawing all the same, and never decoded for the skipped one.
TEST_F(RunPictureCache, ASkippedDrawingCountsAsTaken) {
  CRunPictureCache cache = MakeCache(CRunPictureCache::kDefaultBudget);
  for (int i = 0; i < 3; ++i) cache.Expect({nullptr, 5});
  ImagePagePtr picture;
  EXPECT_OK(cache.Take({nullptr, 5}, nullptr, {5}, false, &picture));
  EXPECT_GT(cache.HeldBytes(), 0u);
  cache.Skip({nullptr, 5});
  cache.Skip({nullptr, 5});
  EXPECT_EQ(cache.HeldBytes(), 0u);
  EXPECT_CODE(cache.Take({nullptr, 5}, nullptr, {5}, false, &picture), kErrEditInvalidArgument);
  cache.Expect({nullptr, 6});
  cache.Skip({nullptr, 6});
  EXPECT_EQ(decoded_, (std::map<int32_t, int>{{5, 1}}));
}

}  // namespace
