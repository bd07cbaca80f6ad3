#include <random>

#include "base/io/digested_stream.h"
#include "base/io/mem_buf_stream.h"
#include "base/io/mem_stream.h"
#include "base/io/replacing_file.h"
#include "tests/support/test_util.h"

namespace {

TEST(FileStream, AgreesWithMemoryUnderRandomUse) {
  CFileStream file;
  ASSERT_OK(file.OpenTemp());
  CMemBufStream memory;
  std::mt19937 random(3);
  const Bytes noise = NoiseBytes(700000);
  for (int i = 0; i < 600; ++i) {
    const int64_t place = i % 3 ? memory.GetPosition() : random() % (memory.GetSize() + 1);
    const size_t count = random() % (i % 7 ? 3000 : noise.size() - 1000);
    const unsigned action = random() % 9;
    Bytes read[2];
    for (CStream* stream : std::initializer_list<CStream*>{&file, &memory}) {
      ASSERT_OK(stream->SeekTo(place));
      if (action < 5) {
        ASSERT_OK(stream->Write(ByteSpan(noise).subspan(i, count)));
      } else if (action == 5) {
        ASSERT_OK(stream->SetSize(place + count));
      } else {
        read[stream == &file].resize(count);
        ASSERT_OK(stream->ReadSome(read[stream == &file]));
      }
    }
    ASSERT_TRUE(read[0] == read[1]) << i;
    ASSERT_EQ(file.GetSize(), memory.GetSize());
  }
}

// A reader that went through the whole stream from its start, in any pieces, has the digest of
// all of it; one that started again has the digest of the new reading only.
TEST(DigestedStream, DigestsTheLastReadingFromTheStart) {
  const Bytes noise = NoiseBytes(100000);
  CDigestedStream stream(std::make_unique<CMemStream>(noise));
  const std::shared_ptr<const StreamReading> reading = stream.Reading();
  Bytes piece(30000);
  ASSERT_OK(stream.ReadAt(piece, 50000));  // not from the start: not digested
  EXPECT_EQ(reading->reached, 0);
  ASSERT_OK(stream.ReadAt(MutableByteSpan(piece).first(20000), 0));
  ASSERT_OK(stream.ReadAt(piece, 10000));  // overlaps what was digested
  ASSERT_OK(stream.ReadAt(piece, 60000));  // leaves a gap: not digested
  EXPECT_EQ(reading->reached, 40000);
  EXPECT_EQ(reading->md5.Final(), CMd5::Of(ByteSpan(noise).first(40000)));
  ASSERT_OK(stream.ReadAt(piece, 40000));
  ASSERT_OK(stream.ReadAt(piece, 70000));
  EXPECT_EQ(reading->reached, 100000);
  EXPECT_EQ(reading->md5.Final(), CMd5::Of(noise));
  ASSERT_OK(stream.ReadAt(MutableByteSpan(piece).first(10), 0));
  EXPECT_EQ(reading->reached, 10);
  EXPECT_EQ(reading->md5.Final(), CMd5::Of(ByteSpan(noise).first(10)));
}

// A reading that stopped part way, gone on to the end, has the digest of the whole stream as it
// is now; one longer than the stream now is has none.
TEST(DigestedStream, DigestsToTheEndFromWhereTheReadingStopped) {
  Bytes noise = NoiseBytes(3000000);
  CDigestedStream stream(std::make_unique<CMemStream>(noise));
  Bytes piece(40000);
  ASSERT_OK(stream.ReadAt(piece, 0));
  Md5Digest digest{};
  CMemStream same(noise);
  ASSERT_OK(Strm_DigestToEnd(*stream.Reading(), same, &digest));
  EXPECT_EQ(digest, CMd5::Of(noise));
  noise[2500000] ^= 1;
  CMemStream changed(noise);
  ASSERT_OK(Strm_DigestToEnd(*stream.Reading(), changed, &digest));
  EXPECT_NE(digest, CMd5::Of(NoiseBytes(3000000)));
  CMemStream shorter(ByteSpan(noise).first(100));
  EXPECT_CODE(Strm_DigestToEnd(*stream.Reading(), shorter, &digest), kErrIoSeekPos);
}

TEST(Streams, RefuseWhatIsNotThere) {
  const CTempFolder folder;
  const Bytes content = NoiseBytes(100);
  CFileStream file;
  EXPECT_CODE(file.SeekTo(0), kErrIoNotOpen);
  EXPECT_CODE(file.OpenForReading(folder.Write("empty", {})), kErrFileEmpty);
  ASSERT_OK(file.OpenForReading(folder.Write("a", content)));
  CMemStream memory(content);
  for (CStream* stream : std::initializer_list<CStream*>{&file, &memory}) {
    Bytes buffer(50);
    ASSERT_OK(stream->SeekTo(60));
    EXPECT_CODE(stream->Read(buffer), kErrIoTooLarge);
    EXPECT_EQ(stream->Read(buffer).Detail(), 40u);
    EXPECT_CODE(stream->SeekTo(101), kErrIoSeekPos);
    EXPECT_CODE(stream->Write(buffer), kErrIoAccess);
    EXPECT_OK(stream->ReadAt(buffer, 0));
    EXPECT_EQ(stream->GetPosition(), stream == &file ? 50 : 60);
  }
}

TEST(FileStream, TemporaryFileLivesAsLongAsItsLastClone) {
  const CTempFolder folder;
  std::unique_ptr<CStream> clone;
  {
    CFileStream file;
    ASSERT_OK(file.OpenTemp(W("ab"), folder.Path()));
    ASSERT_OK(file.WriteText("kept"));
    clone = file.Clone();
  }
  Bytes content;
  ASSERT_OK(Strm_ReadAll(*clone, &content));
  EXPECT_EQ(AsText(content), "kept");
  clone.reset();
  EXPECT_EQ(folder.CountEntries(), 0u);
}

TEST(ReplacingFile, TouchesTheTargetOnlyOnCommit) {
  const CTempFolder folder;
  const WString target = folder.Write("a", AsBytes("old"));
  for (const bool commit : {false, true}) {
    {
      CReplacingFile file;
      ASSERT_OK(file.Open(target));
      ASSERT_OK(file.Stream().WriteText("new"));
      if (commit) {
        ASSERT_OK(file.Commit());
      }
    }
    EXPECT_EQ(AsText(folder.Read("a")), commit ? "new" : "old");
    EXPECT_EQ(folder.CountEntries(), 1u);
  }
}

// A kill at any moment leaves no file under the target's name that is not whole.
TEST(ReplacingFile, GivesANewFileItsNameOnlyWhenItIsComplete) {
  const CTempFolder folder;
  const WString target = folder.File("new.pdf");
  {
    CReplacingFile file;
    ASSERT_OK(file.OpenNew(target));
    ASSERT_OK(file.Stream().WriteText("whole"));
    EXPECT_FALSE(File_Exists(target));
    ASSERT_OK(file.Commit());
  }
  EXPECT_EQ(AsText(folder.Read("new.pdf")), "whole");
  EXPECT_EQ(folder.CountEntries(), 1u);

  CReplacingFile taken;
  EXPECT_CODE(taken.OpenNew(target), kErrFileExists);
  EXPECT_CODE(taken.OpenNew(folder.File(std::string(256, 'n'))), kErrNameTooLong);
  EXPECT_CODE(taken.OpenNew(folder.File("a?.pdf")), kErrInvalidName);
  EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST(ReplacingFile, NeverReplacesAFileThatTookTheNameMeanwhile) {
  const CTempFolder folder;
  const WString target = folder.File("new.pdf");
  for (const bool commit : {false, true}) {
    CReplacingFile file;
    ASSERT_OK(file.OpenNew(target));
    ASSERT_OK(file.Stream().WriteText("late"));
    folder.Write("new.pdf", AsBytes("first"));
    if (commit) {
      EXPECT_CODE(file.Commit(), kErrFileExists);
    }
    file.Discard();
    EXPECT_EQ(AsText(folder.Read("new.pdf")), "first");
    EXPECT_EQ(folder.CountEntries(), 1u);
    File_Delete(target);
  }
}

}  // namespace
