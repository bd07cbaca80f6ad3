#include "lang/lang_manager.h"

#include "base/text/unicode.h"
#include "tests/support/test_util.h"

namespace {

void WriteLanguage(const CTempFolder& folder, std::string_view name, const WString& text) {
  folder.Write(name, Str_ToUtf16Bytes(kByteOrderMark + text, ByteOrder::kLittle));
}

TEST(LangManager, ListsTheProductsFilesAndTranslates) {
  const CTempFolder folder;
  WriteLanguage(folder, "a.qvl",
                L"; comment\r\n$LANGID = 0x407 ; German\r\n$langname=\"Deutsch (neu)\"\n"
                L"$productID=demo\n \"Open\" = \"\u00D6ffnen; jetzt\" ; note\n\"Open\"=\"second\"\n"
                L"\"a\\n\\\"b\\\\\"=\"c\\t\n\"Empty\"=\"\"\n\"No sign\" \"x\"\n");
  WriteLanguage(folder, "b.qvl", L"$langid=407\n$productID=Demo\n");
  WriteLanguage(folder, "c.qvl", L"$langid=40C\n$productID=Other\n");
  WriteLanguage(folder, "d.qvl", L"$langid\t=410\n$productID=Demo\n");
  folder.Write("e.qvl", AsBytes("$langid=411\n$productID=Demo\n"));
  CLangManager manager;
  manager.FindFiles(folder.Path(), L"Demo");
  ASSERT_EQ(manager.Files().size(), 1u);
  EXPECT_EQ(manager.Files()[0].Name(), L"Deutsch (neu)");
  EXPECT_EQ(manager.Translate(L"Open"), L"Open");

  ASSERT_TRUE(manager.SelectById(0x407));
  EXPECT_FALSE(manager.SelectById(0x40C));
  EXPECT_EQ(manager.Translate(L"Open"), L"\u00D6ffnen; jetzt");
  EXPECT_EQ(manager.Translate(L"a\n\"b\\"), L"c\t");
  EXPECT_EQ(manager.Translate(L"Empty"), L"");
  EXPECT_EQ(manager.Translate(L"open"), L"open");
  EXPECT_EQ(manager.Translate(L"No sign"), L"No sign");
  manager.SelectAt(CLangManager::kBuiltIn);
  EXPECT_EQ(manager.Translate(L"Open"), L"Open");
}

}  // namespace
