#include "pdf/writer/output/coded_data.h"
#include "pdf/writer/output/encryptor.h"
#include "tests/support/test_util.h"

namespace {

// A stream encrypted as its pieces come gives the bytes of the data encrypted whole, whatever the
// pieces; the vectors of AES go on from stream to stream as they do for whole data.
TEST(StreamCipher, GivesTheBytesOfTheDataEncryptedWhole) {
  const PdfSecuritySettings kinds[] = {{PdfEncryptionKind::kRc4, 40, 0xFFFFFFFC, "u", "o"},
                                       {PdfEncryptionKind::kRc4, 128, 0xFFFFFFFC, "u", "o"},
                                       {PdfEncryptionKind::kAes, 128, 0xFFFFFFFC, "u", "o"}};
  const size_t sizes[] = {0, 1, 15, 16, 17, 70'000, 600'001};
  const size_t pieces[] = {1, 7, 16, 4096, 262'144};
  const Md5Digest file_id = CMd5::Of(AsBytes("file"));
  for (const PdfSecuritySettings& kind : kinds) {
    CPdfEncryptor whole(kind, file_id);
    CPdfEncryptor in_pieces(kind, file_id);
    int object = 5;
    for (const size_t size : sizes) {
      for (const size_t piece : pieces) {
        if (size > 100'000 && piece < 4096) continue;
        const Bytes data = NoiseBytes(size, static_cast<uint32_t>(size + piece));
        const Bytes expected = whole.Encrypt(data, object);
        CPdfStreamCipher cipher = in_pieces.BeginStream(object);
        Bytes found;
        for (size_t at = 0; at < size; at += piece) {
          AppendBytes(&found,
                      cipher.Update(ByteSpan(data).subspan(at, std::min(piece, size - at))));
        }
        AppendBytes(&found, cipher.Finish());
        EXPECT_TRUE(found == expected) << kind.key_length << " " << size << " " << piece;
        EXPECT_EQ(CPdfStreamCipher::EncryptedSize(kind.kind == PdfEncryptionKind::kAes,
                                                  static_cast<int64_t>(size)),
                  std::ssize(expected));
        ++object;
      }
    }
  }
}

Bytes Pieces(const PdfCodedData& data) {
  Bytes all;
  EXPECT_OK(data.ReadPieces([&](ByteSpan piece) {
    EXPECT_LE(piece.size(), CPdfSpill::kPieceSize);
    AppendBytes(&all, piece);
    return kOk;
  }));
  return all;
}

// Small data stays in memory and large data goes to the file, each read back as it was; data whose
// writer did not finish is taken back, and equal data is told by its bytes, not its check value.
TEST(Spill, KeepsLargeDataInItsFileAndTellsEqualData) {
  CPdfSpill spill;
  PdfCodedData small;
  ASSERT_OK(spill.Store(AsBytes("abc"), &small));
  EXPECT_EQ(small.spill, nullptr);
  EXPECT_TRUE(Pieces(small) == ToBytes(AsBytes("abc")));

  const Bytes large = NoiseBytes(CPdfSpill::kHeldSize * 3 + 5, 1);
  {
    CPdfSpill::CWriter abandoned(spill);
    ASSERT_OK(abandoned.Put(large));
  }
  PdfCodedData first;
  {
    CPdfSpill::CWriter writer(spill);
    for (size_t at = 0; at < large.size(); at += 1000) {
      ASSERT_OK(writer.Put(ByteSpan(large).subspan(at, std::min<size_t>(1000, large.size() - at))));
    }
    ASSERT_OK(writer.Finish(&first));
  }
  EXPECT_EQ(first.spill, &spill);
  EXPECT_EQ(first.offset, 0);
  EXPECT_TRUE(first.held.empty());
  EXPECT_TRUE(Pieces(first) == large);

  PdfCodedData second;
  ASSERT_OK(spill.Store(large, &second));
  EXPECT_EQ(second.offset, std::ssize(large));
  EXPECT_TRUE(second == first);
  EXPECT_TRUE(Pieces(second) == large);
  Bytes other = large;
  other.back() ^= 1;
  PdfCodedData third;
  ASSERT_OK(spill.Store(other, &third));
  EXPECT_FALSE(third == first);
  EXPECT_TRUE(Pieces(third) == other);
  third.crc = first.crc;
  EXPECT_FALSE(third == first);
  PdfCodedData forged = small;
  forged.held = ToBytes(AsBytes("abd"));
  EXPECT_FALSE(forged == small);
}

}  // namespace
