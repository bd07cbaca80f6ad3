#include "base/crypto/aes.h"
#include "base/crypto/crc32.h"
#include "base/crypto/md5.h"
#include "base/crypto/pdf_security.h"
#include "base/crypto/quick_sum.h"
#include "base/crypto/rc4.h"
#include "base/crypto/sha256.h"
#include "base/text/string_util.h"
#include "tests/support/test_util.h"

namespace {

TEST(Crypto, DigestsAndRc4MatchPublishedVectors) {
  CMd5 md5;
  EXPECT_EQ(Str_ToHex(md5.Final()), "D41D8CD98F00B204E9800998ECF8427E");
  for (int i = 0; i < 8; ++i) md5.Update(AsBytes("1234567890"));
  EXPECT_EQ(Str_ToHex(md5.Final()), "57EDF4A22BE3C955AC49DA2E2107B67A");
  EXPECT_EQ(Crypt_Crc32(0, AsBytes("123456789")), 0xCBF43926);
  // RFC 2104's first example, and RFC 2202's key longer than a block.
  EXPECT_EQ(Str_ToHex(Crypt_HmacMd5(Bytes(16, 0x0B), AsBytes("Hi There"))),
            "9294727A3638BB1C13F48EF8158BFC9D");
  EXPECT_EQ(
      Str_ToHex(Crypt_HmacMd5(Bytes(80, 0xAA),
                              AsBytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
      "6B1AB7FE4BD7BF8F0B62E6CE61B9D0CD");

  // The 56-byte message takes a second block for its length alone; the million bytes go in
  // pieces that do not fill a block.
  CSha256 sha;
  EXPECT_EQ(Str_ToHex(sha.Final()),
            "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  EXPECT_EQ(Str_ToHex(CSha256::Of(AsBytes("abc"))),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(
      Str_ToHex(CSha256::Of(AsBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
      "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1");
  const std::string a(1001, 'a');
  for (int i = 0; i < 1000; ++i)
    sha.Update(AsBytes(std::string_view(a).substr(0, i % 2 ? 999 : 1001)));
  EXPECT_EQ(Str_ToHex(sha.Final()),
            "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");

  Bytes zeros(16);
  CRc4(FromHex("0102030405")).Crypt(zeros);
  EXPECT_EQ(Str_ToHex(zeros), "B2396305F03DC027CCC3524A0A1118A8");
}

TEST(Crypto, AesMatchesPublishedVectors) {
  const Bytes key = FromHex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F");
  const Bytes plain = FromHex("00112233445566778899AABBCCDDEEFF");
  CAes aes;
  EXPECT_FALSE(aes.SetKey(ByteSpan(key).first(20)));
  for (const auto& [size, cipher] : {std::pair{16, "69C4E0D86A7B0430D8CDB78070B4C55A"},
                                     {24, "DDA97CA4864CDFE06EAF70A0EC0D7191"},
                                     {32, "8EA2B7CA516745BFEAFC49904B496089"}}) {
    ASSERT_TRUE(aes.SetKey(ByteSpan(key).first(size)));
    Bytes block = plain;
    aes.EncryptBlock(block.data(), block.data());
    EXPECT_EQ(Str_ToHex(block), cipher);
    aes.DecryptBlock(block.data(), block.data());
    EXPECT_EQ(block, plain);
  }

  const Bytes message = FromHex("6BC1BEE22E409F96E93D7E117393172AAE2D8A571E03AC9C9EB76FAC45AF8E51");
  Bytes data = message;
  aes.SetKey(FromHex("2B7E151628AED2A6ABF7158809CF4F3C"));
  aes.SetIv(key);
  aes.EncryptCbc(data, data.data());
  EXPECT_EQ(Str_ToHex(data), "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2");
  aes.SetIv(key);
  aes.DecryptCbc(data, data.data());
  EXPECT_EQ(data, message);
}

TEST(Crypto, AesStringsCarryTheirIvAndWholeBlocksOfPadding) {
  PdfKey key{.size = 16};
  key.bytes[0] = 7;
  const Bytes iv = FromHex("000102030405060708090A0B0C0D0E0F");
  for (const size_t size : {0, 5, 16}) {
    const Bytes data(size, 0x41);
    const Bytes sealed = Crypt_PdfAesEncrypt(key, iv, data);
    ASSERT_EQ(sealed.size(), (size / 16 + 2) * 16);
    EXPECT_TRUE(std::equal(iv.begin(), iv.end(), sealed.begin()));

    Bytes opened(sealed.begin() + 16, sealed.end());
    CAes aes;
    aes.SetKey(key.Span());
    aes.SetIv(iv);
    aes.DecryptCbc(opened, opened.data());
    const size_t padding = opened.size() - size;
    EXPECT_EQ(Bytes(opened.begin(), opened.begin() + size), data);
    EXPECT_EQ(opened.back(), padding);
  }
}

TEST(Crypto, PasswordsAreToldApartAndAMissingOwnerPasswordOpensNothing) {
  for (const PdfSecurityParams params :
       {PdfSecurityParams{2, 5, -4}, {3, 16, -44, AsBytes("id")}}) {
    const auto check = [&](std::string_view owner, std::string_view tried) {
      const PdfSecurityValues values = Crypt_PdfOwnerValue(AsBytes(owner), AsBytes("user"), params);
      PdfKey key;
      return Crypt_PdfCheckPassword(AsBytes(tried), values.o, values.u, params,
                                    PdfPasswordCheck::kEither, &key);
    };
    EXPECT_EQ(check("owner", "owner"), PdfPasswordKind::kOwner);
    EXPECT_EQ(check("owner", "user"), PdfPasswordKind::kUser);
    EXPECT_EQ(check("", ""), PdfPasswordKind::kNone);
  }
}

// The source gate's checksum: any byte changed, at every place of the lanes and of the tail, and
// the same bytes one longer, are told apart.
TEST(Crypto, QuickSumTellsEveryByteChanged) {
  Bytes data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  for (size_t size = 0; size < data.size(); ++size) {
    const ByteSpan part(data.data(), size);
    const uint64_t sum = Crypt_QuickSum(part);
    EXPECT_EQ(Crypt_QuickSum(Bytes(part.begin(), part.end())), sum);
    EXPECT_NE(Crypt_QuickSum(ByteSpan(data.data(), size + 1)), sum) << size;
    for (size_t at = 0; at < size; ++at) {
      Bytes changed(part.begin(), part.end());
      changed[at] ^= 0x80;
      EXPECT_NE(Crypt_QuickSum(changed), sum) << size << " " << at;
    }
  }
}

}  // namespace
