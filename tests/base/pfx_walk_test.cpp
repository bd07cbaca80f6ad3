#include "base/crypto/pfx_walk.h"
#include "base/crypto/pfx_key.h"
#include "tests/support/test_util.h"

namespace {

Bytes Der(uint8_t tag, std::initializer_list<Bytes> parts) {
  Bytes contents;
  for (const Bytes& part : parts) AppendBytes(&contents, part);
  Bytes element = {tag};
  if (contents.size() < 0x80) {
    element.push_back(static_cast<uint8_t>(contents.size()));
  } else {
    element.insert(element.end(), {0x82, static_cast<uint8_t>(contents.size() >> 8),
                                   static_cast<uint8_t>(contents.size())});
  }
  AppendBytes(&element, contents);
  return element;
}

Bytes Seq(std::initializer_list<Bytes> parts) { return Der(0x30, parts); }
Bytes Octets(Bytes contents) { return Der(0x04, {contents}); }
Bytes Explicit(Bytes contents) { return Der(0xA0, {contents}); }
Bytes Integer(uint8_t value) { return Der(0x02, {{value}}); }
Bytes Oid(Bytes arcs) { return Der(0x06, {arcs}); }
// Below 1.2.840.113549.
Bytes RsaOid(Bytes arcs) {
  Bytes oid = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D};
  AppendBytes(&oid, arcs);
  return Oid(oid);
}

const Bytes kData = RsaOid({1, 7, 1});
const Bytes kCertificate = ToBytes(AsBytes("certificate"));
const Bytes kKeyInfo = Seq({Integer(0)});

Bytes SafeContents(std::initializer_list<Bytes> bags) { return Seq(bags); }
Bytes DataInfo(Bytes content) { return Seq({kData, Explicit(Octets(content))}); }
Bytes CertificateBag() {
  return Seq({RsaOid({1, 12, 10, 1, 3}),
              Explicit(Seq({RsaOid({1, 9, 22, 1}), Explicit(Octets(kCertificate))}))});
}
Bytes KeyBag() { return Seq({RsaOid({1, 12, 10, 1, 1}), Explicit(kKeyInfo)}); }

// What the stand-in cipher opens: a part that starts with 'K' opens to the rest.
Bytes Sealed(const Bytes& plain) {
  Bytes sealed = {'K'};
  AppendBytes(&sealed, plain);
  return sealed;
}

Bytes TripleDes() { return Seq({RsaOid({1, 12, 1, 3}), Seq({Octets({1, 2}), Integer(100)})}); }
Bytes Pbes2(Bytes prf, Bytes cipher) {
  const Bytes pbkdf2 = Seq({RsaOid({1, 5, 12}), Seq({Octets({3}), Integer(9), Seq({prf})})});
  return Seq({RsaOid({1, 5, 13}), Seq({pbkdf2, Seq({cipher, Octets(Bytes(16, 7))})})});
}
const Bytes kHmacSha256 = RsaOid({2, 9});
const Bytes kHmacMd5 = RsaOid({2, 6});
const Bytes kAes256 = Oid({0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x01, 0x2A});

Bytes ShroudedKeyBag(Bytes algorithm, Bytes encrypted) {
  return Seq({RsaOid({1, 12, 10, 1, 2}), Explicit(Seq({algorithm, Octets(encrypted)}))});
}
Bytes EncryptedInfo(Bytes algorithm, Bytes encrypted) {
  return Seq({RsaOid({1, 7, 6}),
              Explicit(Seq({Integer(0), Seq({kData, algorithm, Der(0x80, {encrypted})})}))});
}

Bytes File(std::initializer_list<Bytes> content_infos, bool with_mac = true) {
  const Bytes sha1 = Seq({Oid({0x2B, 0x0E, 0x03, 0x02, 0x1A}), Der(0x05, {})});
  const Bytes mac = Seq({Seq({sha1, Octets({9})}), Octets({5}), Integer(1)});
  const Bytes safe = DataInfo(Seq(content_infos));
  return with_mac ? Seq({Integer(3), safe, mac}) : Seq({Integer(3), safe});
}

class CStandInCrypto : public IPfxCrypto {
 public:
  explicit CStandInCrypto(std::optional<bool> mac) : mac_(mac) {}

  std::optional<bool> CheckMac(const PfxMac&, ByteSpan) override { return mac_; }
  PfxOpened Decrypt(const PfxEncryption& encryption, ByteSpan encrypted, Bytes* plain) override {
    asked.push_back(encryption);
    if (encrypted.empty() || encrypted[0] != 'K') return PfxOpened::kFailed;
    plain->assign(encrypted.begin() + 1, encrypted.end());
    return PfxOpened::kOpened;
  }

  std::vector<PfxEncryption> asked;

 private:
  std::optional<bool> mac_;
};

// A password that opens a part but not the integrity check says damage; one that opens nothing
// says a wrong password; a scheme not read here is named as such. A file that does not read whole
// gives nothing.
TEST(PfxWalk, TellsAWrongPasswordFromDamage) {
  const Bytes opens = EncryptedInfo(Pbes2(kHmacSha256, kAes256), Sealed(SafeContents({KeyBag()})));
  const Bytes fails = EncryptedInfo(TripleDes(), {1, 2, 3});
  const Bytes unknown = EncryptedInfo(Pbes2(kHmacMd5, kAes256), Sealed(SafeContents({})));
  const Bytes plain = DataInfo(
      SafeContents({CertificateBag(), KeyBag(), ShroudedKeyBag(TripleDes(), Sealed(kKeyInfo))}));
  struct Case {
    const char* name;
    Bytes file;
    std::optional<bool> mac;
    PfxReading reading;
  } cases[] = {
      {"all opens", File({plain, opens}), true, PfxReading::kRead},
      {"no integrity check", File({plain, opens}, false), false, PfxReading::kRead},
      {"check fails, a part opens", File({plain, opens}), false, PfxReading::kDamaged},
      {"check fails, nothing opens", File({fails}), false, PfxReading::kWrongPassword},
      {"check holds, a part fails", File({plain, fails}), true, PfxReading::kDamaged},
      {"no check, a part fails", File({fails}, false), true, PfxReading::kWrongPassword},
      {"a hash not read here", File({plain, unknown}), true, PfxReading::kUnknownProtection},
      {"check not made", File({plain}), std::nullopt, PfxReading::kDamaged},
      {"shrouded key that fails", File({DataInfo(SafeContents({ShroudedKeyBag(TripleDes(), {})}))}),
       true, PfxReading::kDamaged},
      {"version 2", Seq({Integer(2), DataInfo(Seq({}))}), true, PfxReading::kNotPfx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStandInCrypto crypto(c.mac);
    const PfxParts parts = Pfx_Walk(c.file, crypto);
    EXPECT_EQ(parts.reading, c.reading);
    const bool read = c.reading == PfxReading::kRead;
    EXPECT_EQ(parts.certificates.size(), read ? 1u : 0u);
    EXPECT_EQ(parts.keys.size(), read ? 3u : 0u);
    if (read) {
      EXPECT_EQ(parts.certificates[0], kCertificate);
      EXPECT_EQ(parts.keys[1], kKeyInfo);
    }
  }

  // The parameters reach the cipher as the file gives them.
  CStandInCrypto crypto(true);
  Pfx_Walk(File({plain, opens}), crypto);
  ASSERT_EQ(crypto.asked.size(), 2u);
  EXPECT_EQ(crypto.asked[0].scheme, PfxScheme::kPkcs12);
  EXPECT_EQ(crypto.asked[0].key_size, 24u);
  EXPECT_EQ(crypto.asked[0].iterations, 100u);
  EXPECT_EQ(crypto.asked[1].scheme, PfxScheme::kPbes2);
  EXPECT_EQ(crypto.asked[1].cipher, PfxCipher::kAes);
  EXPECT_EQ(crypto.asked[1].hash, PfxHash::kSha256);
  EXPECT_EQ(crypto.asked[1].key_size, 32u);
  EXPECT_EQ(crypto.asked[1].iv.size(), 16u);

  // Every cut of a whole file reads as something other than whole.
  const Bytes whole = File({plain, opens});
  for (size_t size = 0; size < whole.size(); ++size) {
    CStandInCrypto cut(true);
    EXPECT_NE(Pfx_Walk(ByteSpan(whole).first(size), cut).reading, PfxReading::kRead) << size;
  }
}

// An RSA key in the system's blob: its header, then the numbers lowest byte first at the
// modulus's length or half of it.
TEST(PfxWalk, ReadsAnRsaKeyIntoTheSystemsBlob) {
  auto number = [](size_t size, uint8_t first) {
    Bytes digits(size, 0x11);
    digits[0] = first;
    return Der(0x02, {digits});
  };
  const auto key_info = [&](uint8_t version, Bytes algorithm) {
    const Bytes rsa_key = Seq({Integer(version), number(65, 0), Der(0x02, {{0x01, 0x00, 0x01}}),
                               number(64, 0x22), number(32, 0x33), number(32, 0x33),
                               number(32, 0x33), number(32, 0x33), number(32, 0x44)});
    return Seq({Integer(0), Seq({algorithm, Der(0x05, {})}), Octets(rsa_key)});
  };
  const Bytes rsa = RsaOid({1, 1, 1});
  const PfxKey key = Pfx_ReadKey(key_info(0, rsa));
  EXPECT_EQ(key.kind, PfxKeyKind::kRsa);
  ASSERT_EQ(key.blob.size(), 20u + 64 * 9 / 2);
  const Bytes header = {7, 2, 0, 0, 0, 0xA4, 0, 0, 'R', 'S', 'A', '2', 0, 2, 0, 0, 1, 0, 1, 0};
  EXPECT_EQ(Bytes(key.blob.begin(), key.blob.begin() + 20), header);
  EXPECT_EQ(key.blob[20], 0x11);
  EXPECT_EQ(key.blob[20 + 63], 0x11);  // the modulus's leading zero is dropped
  EXPECT_EQ(key.blob.back(), 0x22);    // the private exponent, highest byte last

  EXPECT_TRUE(Pfx_ReadKey(key_info(1, rsa)).blob.empty());  // more than two primes
  const PfxKey ec = Pfx_ReadKey(key_info(0, Oid({0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01})));
  EXPECT_EQ(ec.kind, PfxKeyKind::kEc);
  EXPECT_EQ(Pfx_ReadKey(Bytes{0x30, 0x05}).kind, PfxKeyKind::kOther);
}

}  // namespace
