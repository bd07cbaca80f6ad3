#include "base/io/source_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "base/io/stream.h"
#include "tests/support/test_util.h"

namespace {

constexpr size_t kSize = 200000;
constexpr int64_t kFar = 150000;

// As another program writes a file: past this process's own files.
void WriteOutside(const WString& path, ByteSpan content) {
  std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(content.data()), std::ssize(content));
}

// The first 100 bytes and the 100 at kFar, of the file as it is now; `unchanged` receives whether
// the opening was told unchanged since the first.
ErrCode ReadBoth(const WString& path, bool* unchanged = nullptr) {
  CFileStream file;
  RETURN_IF_FAILED(file.OpenForReading(path).Code());
  if (unchanged) *unchanged = file.UnchangedSource() != nullptr;
  Bytes part(100);
  RETURN_IF_FAILED(file.ReadAt(part, 0).Code());
  return file.ReadAt(part, kFar).Code();
}

TEST(SourceFile, TellsAFileWrittenOverFromOneOfItsOwnRunWrites) {
  const Bytes first = NoiseBytes(kSize);
  Bytes far_changed = first;
  far_changed[kFar + 5] ^= 1;
  Bytes unread_changed = first;
  unread_changed[kSize - 10] ^= 1;  // in a block of the file that no read reached
  const struct {
    const char* name;
    // What is done to the file between two readings of a run.
    std::function<void(const WString&)> change;
    ErrCode expected;
    // Whether the second opening is told unchanged, so that what was found in the file holds.
    bool unchanged = false;
  } cases[] = {
      {"nothing", [](const WString&) {}, kOk, true},
      {"same bytes again", [&](const WString& path) { WriteOutside(path, first); }, kOk},
      {"a read byte", [&](const WString& path) { WriteOutside(path, far_changed); },
       kErrFileChanged},
      {"a read byte, its times set back",
       [&](const WString& path) {
         const auto written = std::filesystem::last_write_time(std::filesystem::path(path));
         WriteOutside(path, far_changed);
         std::filesystem::last_write_time(std::filesystem::path(path), written);
       },
       kErrFileChanged},
      // Only what was handed out is compared: what was never read cannot be mixed in.
      {"a byte never read", [&](const WString& path) { WriteOutside(path, unread_changed); }, kOk},
      {"cut", [&](const WString& path) { WriteOutside(path, ByteSpan(first).first(kSize / 2)); },
       kErrFileChanged},
      {"grown", [&](const WString& path) { WriteOutside(path, NoiseBytes(kSize + 1)); },
       kErrFileChanged},
      // What the program writes itself is no change.
      {"written by the program",
       [&](const WString& path) { EXPECT_OK(File_WriteAll(path, far_changed)); }, kOk, true},
      {"replaced by the program",
       [&](const WString& path) {
         EXPECT_OK(File_WriteAll(path + W(".new"), NoiseBytes(kSize, 4)));
         EXPECT_OK(File_Replace(path + W(".new"), path));
       },
       kOk, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder folder;
    const WString path = folder.Write("a.bin", first);
    const CSourceFile::Run run;
    ASSERT_OK(ReadBoth(path));
    c.change(path);
    bool unchanged = false;
    EXPECT_CODE(ReadBoth(path, &unchanged), c.expected);
    EXPECT_EQ(unchanged, c.unchanged);
  }
}

TEST(SourceFile, KeepsNothingOutsideARunNorFromOneRunToTheNext) {
  CTempFolder folder;
  const WString path = folder.Write("a.bin", NoiseBytes(kSize));
  ASSERT_OK(ReadBoth(path));
  WriteOutside(path, NoiseBytes(kSize, 2));
  EXPECT_OK(ReadBoth(path));
  {
    const CSourceFile::Run run;
    ASSERT_OK(ReadBoth(path));
  }
  WriteOutside(path, NoiseBytes(kSize, 3));
  const CSourceFile::Run next;
  EXPECT_OK(ReadBoth(path));
}

// What a reader that opens the file again unchanged may take for the file that its name leads to,
// until the program writes the file itself.
TEST(SourceFile, KeepsTheStateOfTheFirstOpening) {
  CTempFolder folder;
  const WString path = folder.Write("a.bin", NoiseBytes(kSize));
  const CSourceFile::Run run;
  EXPECT_FALSE(CSourceFile::StateAtFirstOpening(path));
  ASSERT_OK(ReadBoth(path));
  const std::optional<FileState> first = CSourceFile::StateAtFirstOpening(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, File_GetState(path));
  ASSERT_OK(File_WriteAll(path, NoiseBytes(kSize, 2)));
  EXPECT_FALSE(CSourceFile::StateAtFirstOpening(path));
}

// As the window keeps a file of its list from its first reading until it leaves the list.
TEST(SourceFile, AHeldFileIsComparedAcrossRunsAndOutsideThemUntilItsLastHoldEnds) {
  CTempFolder folder;
  const WString path = folder.Write("a.bin", NoiseBytes(kSize));
  auto hold = std::make_unique<CSourceFile::Hold>(path);
  {
    const CSourceFile::Run run;
    ASSERT_OK(ReadBoth(path));
  }
  WriteOutside(path, NoiseBytes(kSize, 2));
  EXPECT_CODE(ReadBoth(path), kErrFileChanged);
  {
    const CSourceFile::Run next;
    EXPECT_CODE(ReadBoth(path), kErrFileChanged);
  }
  // The program's own write starts the record again, still held.
  ASSERT_OK(File_WriteAll(path, NoiseBytes(kSize, 3)));
  ASSERT_OK(ReadBoth(path));
  WriteOutside(path, NoiseBytes(kSize, 4));
  EXPECT_CODE(ReadBoth(path), kErrFileChanged);
  hold.reset();
  EXPECT_OK(ReadBoth(path));
}

// A file system that keeps no identity of its files: the state is all there is to go by, so
// another file put in the place of one is a write, and an opening with the first one's size and
// times is the file unchanged.
TEST(SourceFile, AFileWithoutIdentityIsJudgedByItsSizeAndTimes) {
  const FileState first{.identity = std::nullopt, .size = 10, .write_time = 5, .change_time = 7};
  const FileState with_identity{
      .identity = FileIdentity{}, .size = 10, .write_time = 5, .change_time = 7};
  const auto with = [&](uint64_t size, int64_t write_time, int64_t change_time) {
    return FileState{.size = size, .write_time = write_time, .change_time = change_time};
  };
  const struct {
    const char* name;
    FileState then;
    std::optional<FileState> now;
    SourceChange expected;
    // Whether a second opening in the state `now` is told the one first opened.
    bool unchanged;
  } cases[] = {
      {"as it was", first, first, SourceChange::kNone, true},
      {"now with an identity", first, with_identity, SourceChange::kNone, false},
      {"then with an identity", with_identity, first, SourceChange::kNone, false},
      {"its time of change alone", first, with(10, 5, 8), SourceChange::kTimeOfChange, false},
      {"another file as long, of another time", first, with(10, 6, 8), SourceChange::kWritten,
       false},
      {"another size", first, with(11, 5, 7), SourceChange::kWritten, false},
      {"gone", first, std::nullopt, SourceChange::kGone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CSourceFile::Compare(c.then, c.now), c.expected);
    if (!c.now) continue;
    CSourceFile file;
    bool unchanged = true;
    ASSERT_OK(file.CheckOpened(static_cast<int64_t>(c.then.size), c.then, &unchanged));
    const ErrCode code = file.CheckOpened(static_cast<int64_t>(c.now->size), c.now, &unchanged);
    EXPECT_EQ(code, c.now->size == c.then.size ? kOk : kErrFileChanged);
    EXPECT_EQ(unchanged, c.unchanged);
  }
}

}  // namespace
