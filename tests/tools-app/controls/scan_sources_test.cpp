#include "tools-app/controls/scanning/scan_sources.h"

#include "base/byte_writer.h"
#include "base/text/path.h"
#include "base/win/dispatch.h"
#include "base/win/scoped_handle.h"
#include "imaging/core/iqv_page.h"
#include "imaging/scan/wia_protocol.h"
#include "tests/scanners/test_sheets.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/app_errors.h"

namespace {

uint32_t PixelOf(const ImagePagePtr& page, int x, int y) {
  uint32_t color = 0;
  EXPECT_OK(IQV_GetPixel(page.get(), x, y, &color));
  return color;
}

// A library that is loaded already is found by its name alone.
class Scanning : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    doubles_.Reset(
        LoadLibraryW(Path_Join(Path_Folder(program), L"scanners\\TWAINDSM.dll").c_str()));
    ASSERT_TRUE(doubles_);
    void* factory = nullptr;
    Sys_GetFunction<LPFNGETCLASSOBJECT>(doubles_.Get(), "DllGetClassObject")(
        wia::kManagerClass, IID_IUnknown, &factory);
    CoRegisterClassObject(wia::kManagerClass, static_cast<IUnknown*>(factory), CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &registration_);
  }
  void TearDown() override { CoRevokeClassObject(registration_); }

  CScopedLibrary doubles_;
  CComApartment apartment_;
  DWORD registration_ = 0;
};

TEST_F(Scanning, SourcesHaveLastingIdsAndAMissingOneFallsBack) {
  CScanSources sources;
  ASSERT_OK(sources.Open());
  const auto& entries = sources.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].id, -1728392346);
  EXPECT_EQ(entries[3].id, -484900919);
  EXPECT_EQ(sources.Select(entries[3].id)->name, L"Sheetfed");
  EXPECT_EQ(sources.Select(0)->name, L"Flatbed");
}

TEST_F(Scanning, EverySheetBeforeAJamArrivesPixelForPixel) {
  const std::tuple<size_t, std::vector<int>, ErrCode> cases[] = {{1, {1, 8}, kErrAppImportFailed},
                                                                 {2, {}, kOk},
                                                                 {0, {1, 8, 24}, kOk},
                                                                 {3, {24, 8}, kErrAppImportFailed}};
  CScanSources sources;
  ASSERT_OK(sources.Open());
  for (const auto& [index, sheets, result] : cases) {
    SCOPED_TRACE(index);
    std::vector<ImagePagePtr> pages;
    const auto receive = [&](ErrCode, ImagePagePtr page) { pages.push_back(std::move(page)); };
    EXPECT_CODE(sources.Acquire(sources.Entries().at(index), receive), result);
    ASSERT_EQ(pages.size(), sheets.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      for (int at = 0; at < kSheetWidth * kSheetHeight; ++at) {
        const auto [y, x] = std::div(at, kSheetWidth);
        ASSERT_EQ(PixelOf(pages[i], x, y), SheetColor(sheets[i], x, y)) << i << " " << at;
      }
    }
  }
}

TEST(ScannedBitmap, MasksAreHonouredAndSizesChecked) {
  // One pixel of 5-6-5 bits, pure green.
  const Bytes bitmap = FromHex(
      "28000000 01000000 01000000 0100 1000 03000000 00000000 00000000 00000000 00000000 00000000"
      "00F80000 E0070000 1F000000 E0070000");
  ImagePagePtr page;
  ASSERT_OK(IQV_DecodeScannedBitmap(bitmap, &page));
  EXPECT_EQ(PixelOf(page, 0, 0), 0x00FF00u);

  const std::pair<size_t, uint32_t> faults[] = {
      {0, 0xFFFFFFF0}, {4, 0x7FFFFFFF}, {8, 2}, {8, 0x80000000}, {32, 0x40000000}};
  for (const auto& [offset, value] : faults) {
    Bytes damaged = bitmap;
    CByteWriter(&damaged, ByteOrder::kLittle).Patch(offset, value, 4);
    EXPECT_CODE(IQV_DecodeScannedBitmap(damaged, &page), kErrScanBadBitmap) << offset;
  }
}

}  // namespace
