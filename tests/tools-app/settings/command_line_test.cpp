#include <gmock/gmock.h>

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/command_line/run_command_line.h"
#include "tools-app/settings/page_formats.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using enum CommandLineExit;

std::string Utf16WithoutMark(std::string_view text, bool big_endian = false) {
  std::string bytes;
  for (const char c : text) bytes += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

class CommandLine : public testing::Test {
 protected:
  CommandLine() {
    settings_.Register(L"General");
    settings_.Register(L"Document");
    settings_.Register(L"Extraction");
    File_CreateFolders(folder_.File("sub\\deep"));
    for (const char* name : {"a.pdf", "B.pdf", "my file.pdf", "old.pdf", "plain", "sub\\c.pdf",
                             "sub\\old2.pdf", "sub\\deep\\a.pdf"}) {
      folder_.Write(name, AsBytes("x"));
    }
    SetCurrentDirectoryW(folder_.Path().c_str());
    base_ = File_GetFullPath(L".") + L"\\";
  }
  ~CommandLine() override { SetCurrentDirectoryW(previous_folder_.c_str()); }

  CommandLineExit Run(WStringView line) {
    inputs_.clear();
    messages_.clear();
    const auto run = [this](std::span<const WString> paths, std::span<const WString> left_out,
                            WStringView, const FailureReport&, const FailureReport&) {
      for (const WString& path : paths)
        inputs_ += Str_ToUtf8(Str_ReplaceAll(path, base_, {})) + "|";
      for (const WString& path : left_out)
        left_out_ += Str_ToUtf8(Str_ReplaceAll(path, base_, {})) + "|";
      return tool_result_;
    };
    left_out_.clear();
    return App_RunCommandLine(
        line,
        [&](WStringView name) {
          const auto faults = [](WStringView output, WStringView tool) {
            return output.find(L"<Year>") == output.npos
                       ? std::vector<WString>{}
                       : std::vector<WString>{L"Found in /o:" + WString(output) + L" by " +
                                              WString(tool)};
          };
          return name == L"T" ? std::optional(CommandLineTool{&settings_, run, {}, faults})
                              : std::nullopt;
        },
        {{L"T", L"Tries"}}, [this](WStringView text) { messages_ += Str_ToUtf8(text) + "\n"; },
        [this](WStringView text) { shown_ += Str_ToUtf8(text) + "\n"; });
  }

  CommandLineExit RunWithOptions(std::string_view options) {
    folder_.Write("o.ini", AsBytes(options));
    return Run(L"T /i:a.pdf /s:o.ini /o:x.pdf");
  }

  const WString previous_folder_ = File_GetFullPath(L".");
  const CTempFolder folder_;
  WString base_;
  CSettingsTree settings_;
  bool tool_result_ = true;
  std::string inputs_;
  std::string left_out_;
  std::string messages_;
  std::string shown_;
};

// Inputs come in the order given, each where it stands, and a file named twice comes twice.
TEST_F(CommandLine, GivesInputsAndExitCodes) {
  folder_.Write("list.txt", AsBytes("  b.pdf\r\n\r\nsub/c.pdf\n"));
  const std::tuple<WStringView, CommandLineExit, std::string> kCases[] = {
      {L"T /i:a.pdf /i:sub\\c.pdf /i:b.pdf /o:x", kDone, "a.pdf|sub\\c.pdf|B.pdf|"},
      {L"T /I:b.PDF /i:a.pdf /i:B.pdf /o:x", kDone, "B.pdf|a.pdf|B.pdf|"},
      {L"T \"/i:my file.pdf\" /i:\"sub\\c.pdf\" /o:x", kDone, "my file.pdf|sub\\c.pdf|"},
      // Quoted in part, as batch files write them, and read as Windows splits arguments.
      {L"T /i:\"my file\".pdf /i:my\" \"file.pdf /i:\"sub\"\\c.pdf /o:x", kDone,
       "my file.pdf|my file.pdf|sub\\c.pdf|"},
      {L"T /i:\"sub\\\\\"c.pdf /o:x", kDone, "sub\\c.pdf|"},
      // A batch file may part its words with tabs, as Windows does.
      {L"T\t/i:a.pdf\t\t/i:\"b\".pdf\t/o:x", kDone, "a.pdf|B.pdf|"},
      {L"T /i:./sub/../a.pdf /i:.\\sub\\c.pdf /i:b.pdf /o:x", kDone, "a.pdf|sub\\c.pdf|B.pdf|"},
      {L"T /i:old.pdf /i:?.pdf /o:x", kDone, "old.pdf|a.pdf|B.pdf|"},
      {L"T /i:*.pdf /x:OLD* /x:my* /o:x /r", kDone, "a.pdf|B.pdf|sub\\c.pdf|sub\\deep\\a.pdf|"},
      // A bare name leaves the file out in every folder that an input reaches, in any case.
      {L"T /i:sub\\*.pdf /i:sub\\deep\\*.pdf /x:C.PDF /x:a.pdf /o:x", kDone, "sub\\old2.pdf|"},
      {L"T /i:sub\\*.pdf /x:sub\\deep\\A.pdf /r /o:x", kDone, "sub\\c.pdf|sub\\old2.pdf|"},
      {L"T /i:sub\\*.pdf /i:a.pdf /r /o:x", kDone,
       "sub\\c.pdf|sub\\old2.pdf|sub\\deep\\a.pdf|a.pdf|sub\\deep\\a.pdf|"},
      {L"T /i:a.pdf /il:list.txt /i:a.pdf /o:x", kDone, "a.pdf|B.pdf|sub\\c.pdf|a.pdf|"},
      {L"T /i:gone.pdf /i:a.pdf /o:x", kFailed, "a.pdf|"},
      {L"T /i:nowhere\\*.pdf /i:a.pdf /o:x", kFailed, "a.pdf|"},
      {L"T /il:gone.txt /i:a.pdf /o:x", kFailed, "a.pdf|"},
      {L"T /i:p*.* /o:x", kFailed, ""},
      {L"T /i:a.pdf /s:gone.ini /o:x", kFailed, ""},
      {L"T /i:a.pdf", kBadUsage, ""},
      {L"Other /i:a.pdf /o:x", kBadUsage, ""},
      {L"/i:a.pdf T /o:x", kBadUsage, ""},
      {L"T /i: a.pdf /o:x", kBadUsage, ""},
      {L"T /o:x /i:\"a.pdf", kBadUsage, ""},
  };
  for (const auto& [line, exit, inputs] : kCases) {
    SCOPED_TRACE(Str_ToUtf8(line));
    EXPECT_EQ(Run(line), exit) << messages_;
    EXPECT_EQ(inputs_, inputs);
    EXPECT_EQ(messages_.empty(), exit == kDone);
  }
  // An exclusion list is taken, and said to have no effect.
  EXPECT_EQ(Run(L"T /r /i:c.pdf /xl:list.txt /o:x"), kDone);
  EXPECT_EQ(inputs_, "sub\\c.pdf|");
  EXPECT_THAT(messages_, HasSubstr("/xl:list.txt: Warning: an exclusion list has no effect"));
  EXPECT_EQ(Run(L"T /i:gone.pdf /i:a.pdf /i:nowhere\\b.pdf /o:x"), kFailed);
  EXPECT_THAT(messages_, HasSubstr("gone.pdf: Error: [Operating system] File not found"));
  EXPECT_EQ(left_out_, "gone.pdf|nowhere\\b.pdf|");
  tool_result_ = false;
  EXPECT_EQ(Run(L"T /i:a.pdf /o:x"), kFailed);
  EXPECT_FALSE(messages_.empty());
}

// Nothing runs, and every word that is not understood is named.
TEST_F(CommandLine, NamesWhatIsNotUnderstood) {
  const std::pair<WStringView, std::vector<std::string>> kCases[] = {
      {L"T /i:a.pdf -o x.pdf /q stray /o:x",
       {"'-o' is not understood", "'x.pdf' is not understood", "'/q' is not understood",
        "'stray' is not understood"}},
      {L"T /i:a.pdf /o:x.pdf /o:y.pdf", {"The output is named twice (/o:x.pdf and /o:y.pdf)"}},
      {L"T /i:a.pdf /s:a.ini /s:b.ini /o:x", {"The options file is named twice (/s:a.ini and"}},
      {L"T /i:a.pdf /o:sub\\<Year>\\x", {"Found in /o:sub\\<Year>\\x"}},
      {L"Other /i:a.pdf /o:x", {"'Other' is not a tool", "Usage: PDFKorrin3 TOOL", "  T  "}},
      {L"/i:a.pdf /o:x", {"names no tool", "/s:OPTIONS   the options file; "}},
      {L"T /i:a.pdf /o:", {"cannot be read: /o: has no value"}},
      {L"T /i:a.pdf \"/s:\" /o:x", {"cannot be read: /s: has no value"}},
      {L"T /i: a.pdf /o:x", {"cannot be read: /i: has no value"}},
      {L"T /o:x /i:\"a b.pdf", {"the quote in '/i:\"a b.pdf' is not closed"}},
      // A password tried as a switch is named without it.
      {L"T /i:a.pdf /UserPassword=Zs3cret -pwd:Zs3cret \"/OwnerPass=Zs3 cret\" /o:x",
       {"'/UserPassword=****' is not understood", "'-pwd:****' is not understood",
        "'/OwnerPass=****' is not understood"}},
      {L"T /i:a.pdf /o:x /Password=\"Zs3cret", {"the quote in '/Password=****' is not closed"}},
      // The settings say which switches give a secret, as they say what the registry seals: a
      // server's address with a login in it is one, and a setting that only looks like one is not.
      {L"T /i:a.pdf /Send.FTP.Server=ftp://ann:Zs3cret@host /SMTP.Password=Zs3cret /Passive=Yes",
       {"'/Send.FTP.Server=****' is not understood", "'/SMTP.Password=****' is not understood",
        "'/Passive=Yes' is not understood"}},
      {L"T /i:a.pdf /Server ann:Zs3cret@host /Server host /o:x",
       {"'/Server' is not understood", "'****' is not understood", "'host' is not understood"}},
      // Or as the word after its switch, as other programs take it.
      {L"T /i:a.pdf /UserPassword Zs3cret -pwd: Zs3cret /o:x",
       {"'/UserPassword' is not understood", "'-pwd:****' is not understood",
        "'****' is not understood"}},
      {L"T /i:a.pdf /o:x /Password \"Zs3cret", {"the quote in '****' is not closed"}},
      // Wherever it stands in the rest of a line that a quote left open.
      {L"T /i:\"a.txt /UserPassword=Zs3cret /o:x.pdf",
       {"the quote in '/i:\"a.txt /UserPassword=**** /o:x.pdf' is not closed"}},
      {L"T /i:a.txt /o:\"x.pdf\t-pwd Zs3cret \"/OwnerPass=Zs3\"",
       {"the quote in '/o:\"x.pdf\t-pwd **** \"/OwnerPass=****' is not closed"}},
  };
  for (const auto& [line, messages] : kCases) {
    SCOPED_TRACE(Str_ToUtf8(line));
    EXPECT_EQ(Run(line), kBadUsage);
    for (const std::string& message : messages) EXPECT_THAT(messages_, HasSubstr(message));
    EXPECT_THAT(messages_, Not(HasSubstr("Zs3")));
    EXPECT_EQ(inputs_, "");
  }
  for (const WStringView line : {L"/?", L"T /i:a.pdf /?"}) {
    shown_.clear();
    EXPECT_EQ(Run(line), kDone);
    EXPECT_THAT(shown_, HasSubstr("Usage: PDFKorrin3 TOOL"));
    EXPECT_EQ(messages_, "");
    EXPECT_EQ(inputs_, "");
  }
}

TEST_F(CommandLine, SplitsTheFirstOutput) {
  const std::tuple<WString, WString, WString> kCases[] = {
      {L"x.pdf", base_, L"x.pdf"},
      {L"sub/../new/", base_ + L"new\\", L""},
      {L"C:\\out\\<Date:a\\b>.pdf", L"C:\\out\\", L"<Date:a\\b>.pdf"},
      {L"\"my new\\\\\"", base_ + L"my new\\", L""},
      {L"\"my new\"\\a\" b\".pdf", base_ + L"my new\\", L"a b.pdf"},
  };
  for (const auto& [output, folder, name] : kCases) {
    Run(L"T /i:a.pdf /o:" + output);
    EXPECT_EQ(settings_.GetText(kKeyGeneralDestinationFolderName), folder);
    EXPECT_EQ(settings_.GetText(kKeyGeneralDestinationFileName), name);
  }
}

TEST_F(CommandLine, AppliesAnOptionsFile) {
  EXPECT_EQ(RunWithOptions(
                "\xEF\xBB\xBF[document.page]\r\nMargins = 1, 2 .5 -1\r\n[Conversion.Text]\nMode=1\n"
                "[Document.Security]\n; note\n\nEnable=Yes\nUserPassword=0012\nOwnerPassword=\" "
                "\xC3\xA9=\"\n"
                "[Document.Watermark]\nText=\"Say \"\"hi\"\"\"\n[General]\n; the unit below\n"
                "[General]\nUnits=inch\n"),
            kDone)
      << messages_;
  EXPECT_EQ(settings_.GetReal(kKeyDocumentPageMarginsLeft), 72);
  EXPECT_EQ(settings_.GetReal(kKeyDocumentPageMarginsRight), 36);
  EXPECT_EQ(settings_.GetText(kKeyDocumentSecurityUserPassword), L"0012");
  EXPECT_EQ(settings_.GetText(kKeyDocumentSecurityOwnerPassword), L" \u00E9=");
  EXPECT_EQ(settings_.GetText(kKeyDocumentWatermarkText), L"Say \"hi\"");
}

// Each of these asks for a protection, written in a way that is not the commonest.
TEST_F(CommandLine, ReadsEachLineAsItsWriterMeant) {
  const std::string kCases[] = {
      "[Document.Security]\rEnable=Yes\rUserPassword=p\r",
      "[Document.Security]\r\rEnable=Yes\r\nUserPassword=p",
      "[ Document.Security\t]\nEnable=enabled\nUserPassword=p",
      "[Document.Security] ; the protection\nEnable=1\nUserPassword=p",
      "; only comments above\n\n[Document]\nSecurity.Enable=TRUE\nSecurity.UserPassword=p",
      "\xFF\xFE" + Utf16WithoutMark("[Document.Security]\nEnable=Use\nUserPassword=p"),
      "\xFE\xFF" + Utf16WithoutMark("[Document.Security]\rEnable=1\rUserPassword=p", true),
      // UTF-16 without its mark, told by its zero bytes.
      Utf16WithoutMark("[Document.Security]\r\nEnable=1\r\nUserPassword=p\r\n"),
      Utf16WithoutMark("[Document.Security]\nEnable=1\nUserPassword=p", true),
  };
  for (const std::string& options : kCases) {
    SCOPED_TRACE(options);
    settings_.SetInt(kKeyDocumentSecurityEnable, 0);
    settings_.SetText(kKeyDocumentSecurityUserPassword, L"");
    EXPECT_EQ(RunWithOptions(options), kDone) << messages_;
    EXPECT_EQ(settings_.GetInt(kKeyDocumentSecurityEnable), 1);
    EXPECT_EQ(settings_.GetText(kKeyDocumentSecurityUserPassword), L"p");
  }
}

TEST_F(CommandLine, ReportsBadOptionsAndStillRuns) {
  const std::pair<std::string, std::string> kCases[] = {
      {"Margins=1", "o.ini: 'Margins' key of 'Document.Page' section has not enough values."},
      {"Margins=1,2,3,4,5", "has too many values."},
      {"Margins=1,,2", "has bad value."},
      {"Orientation=1.5", "has bad value."},
      {"Orientation=\"x",
       "has bad value: a quote in it is not closed on its line, and inside quotes a quote is "
       "written twice."},
      // Values that no tool can use are refused here, where the key can be named.
      {"[Document.Text]\nSize=-5", "o.ini: 'Size' key of 'Document.Text' section has bad value."},
      {"[Document.Text]\nSize=0", "'Size' key of 'Document.Text' section has bad value."},
      {"[Document.Watermark.Text]\nLineWidth=-1", "'LineWidth' key of 'Document.Watermark.Text'"},
      {"[Document.Watermark]\nText.RenderingMode=8", "'Text.RenderingMode' key of"},
      {"[Extraction.Text]\nPlain.CodePage=99999", "'Plain.CodePage' key of 'Extraction.Text'"},
      {"[Extraction.Text]\nPlain.CodePage=-3", "'Plain.CodePage' key of 'Extraction.Text'"},
      // A setting given through its group and by its own key, in either order.
      {"Margins=10,10,10,10\nMargins.Left=20",
       "'Margins.Left' key of 'Document.Page' section is given again with another value; the last "
       "one is used."},
      {"Margins.Left=20\n[Document]\nPage.Margins=10,10,10,10",
       "'Page.Margins' key of 'Document' section is given again with another value"},
      {"Margins.Left=600",
       "'Margins.Left' key of 'Document.Page' section has bad value. The "
       "content does not fit between the margins of the page."},
      {"MediaBox=0 0 20 20",
       "'MediaBox' key of 'Document.Page' section has bad value. It takes a box whose right edge "
       "lies right of its left one, and whose top lies above its bottom."},
      {"CropBox.Top=0",
       "'CropBox.Top' key of 'Document.Page' section has bad value. It takes a box"},
      {"CropBox=10 50 5 0",
       "'CropBox' key of 'Document.Page' section has bad value. It takes a box"},
      {"[Document.Text]\nParagraphIndent=600",
       "'ParagraphIndent' key of 'Document.Text' section has bad value. It takes an indent"},
      {"[Document.Compression]\nColor.JpegQuality=101", "'Color.JpegQuality' key of"},
      {"[Document.Font]\nName=",
       "'Name' key of 'Document.Font' section has bad value. It may not be empty."},
      {"[Document.Watermark]\nText=\"  \"", "'Text' key of 'Document.Watermark' section has bad"},
      {"Rotate=", "'Rotate' key of 'Document.Page' section has bad value. It takes a whole number"},
      {"Margins=\"\"", "'Margins' key of 'Document.Page' section has bad value."},
      {"Margin.Left=5", "o.ini: 'Margin.Left' key of 'Document.Page' section is unknown."},
      {"[Document.Pge]\nRotate=90", "o.ini: 'Document.Pge' section is unknown."},
      {"[Application.Scanner]\nName=x", "'Application.Scanner' section is unknown."},
      {"[Document.Pages.Numbering]\nRanges.ExactlyText=\"1-3, 5 ;7\"\nRanges.ExactlyText=1-"
       "x",
       "o.ini: 'Ranges.ExactlyText' key of 'Document.Pages.Numbering' section has bad value: '1-x' "
       "is no page and no range of pages, and is left out.\n"},
      {"[Document.Pages.Numbering]\nRanges.ExactlyText=0", "'Ranges.ExactlyText' key of"},
      {"[Document.Compression]\nColor.Type=JPEG2000/ZIP\n[Document.General]\nVersion=20",
       "'Color.Type' key of 'Document.Compression' section has bad value: JPEG 2000 needs PDF 1.5"},
      // A misspelt page key near the protection's section stays a page key.
      {"[Document]\nPage.Rotat=90", "'Page.Rotat' key of 'Document' section is unknown."},
      {"[Document.Graphic]\nColor.Scale=1", "'Document.Graphic' section is unknown."},
      {"[Document.Page]\nRotation=90", "'Rotation' key of 'Document.Page' section is unknown."},
      // A login of sending protects no file.
      {"[Send.Security]\nEnable=Yes", "'Send.Security' section is unknown."},
      {"[Send.FTP]\nUserPasword=x", "'UserPasword' key of 'Send.FTP' section is unknown."},
      {"[Document.Pge]\nMargins=1", "'Document.Pge' section is unknown."},
  };
  for (const auto& [line, message] : kCases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(
        RunWithOptions("[Document.Security]\nEnable=Yes\nUserPassword=p\n[Document.Page]\n" + line),
        kFailed);
    EXPECT_THAT(messages_, HasSubstr(message));
    EXPECT_EQ(inputs_, "a.pdf|");
  }
  // What was refused keeps its default.
  EXPECT_EQ(settings_.GetReal(kKeyDocumentTextSize), 8);
  EXPECT_EQ(settings_.GetInt(kKeyExtractionTextPlainCodePage), -2);
  EXPECT_EQ(settings_.GetReal(kKeyDocumentPageMarginsLeft), Set_FromMillimeters(10));
  EXPECT_EQ(settings_.GetText(kKeyDocumentPagesNumberingRangesExactlyText), L"1-3, 5 ;7");
  EXPECT_EQ(settings_.GetInt(kKeyDocumentCompressionColorType), 65535);

  // A key whose numbers its settings refuse is named once, with what they take.
  EXPECT_EQ(RunWithOptions("[Document.Page]\nMediaBox=0,40000,40000,0"), kFailed);
  const std::string bad_box = "'MediaBox' key of 'Document.Page' section has bad value. It takes";
  EXPECT_NE(messages_.find(bad_box), std::string::npos) << messages_;
  EXPECT_EQ(messages_.find(bad_box), messages_.rfind(bad_box)) << messages_;

  // A box without room across and down is named once.
  EXPECT_EQ(RunWithOptions("[Document.Page]\nMediaBox=0 20 20 0"), kFailed);
  EXPECT_EQ(messages_,
            "o.ini: 'MediaBox' key of 'Document.Page' section has bad value. The content does not "
            "fit between the margins of the page.\n");

  // A value is judged on its own: the margin beside a box upside down is kept.
  EXPECT_EQ(RunWithOptions("[Document.Page]\nMargins.Left=5\nMediaBox=0,0,595,842"), kFailed);
  EXPECT_THAT(messages_, HasSubstr("o.ini: 'MediaBox' key of 'Document.Page' section has bad"));
  EXPECT_THAT(messages_, Not(HasSubstr("Margins.Left")));
  EXPECT_EQ(settings_.GetReal(kKeyDocumentPageMarginsLeft), 5);
  // Near the ends, and what the tools clamp themselves, is taken.
  EXPECT_EQ(RunWithOptions(
                "[Document.Page]\nMargins.Left=300\n[Document.Text]\nSize=0.5\n[Extraction.Text]\n"
                "Plain.CodePage=1252\n[Document.Watermark]\nOpacity=500\n[Document.Compression]\n"
                "Color.Type=JPEG2000\n[Document.General]\nVersion=1.5"),
            kDone)
      << messages_;
  EXPECT_EQ(settings_.GetReal(kKeyDocumentPageMarginsLeft), 300);
  EXPECT_EQ(settings_.GetReal(kKeyDocumentTextSize), 0.5);
  EXPECT_EQ(settings_.GetInt(kKeyExtractionTextPlainCodePage), 1252);
  EXPECT_EQ(settings_.GetInt(kKeyDocumentWatermarkOpacity), 500);
}

// A file written without the protection that was asked for would be open to anyone.
TEST_F(CommandLine, RunsNothingWhenTheProtectionCannotBeApplied) {
  const std::pair<std::string, std::string> kCases[] = {
      {"[Document.Security\nEnable=1\nUserPassword=p", "o.ini: line 1 is neither"},
      {"[Document.Page]\nMargins\n[Document.Security]\nEnable=1", "o.ini: line 2 is neither"},
      {"[Document.Security]\nEnable=Maybe\nUserPassword=p", "'Enable' key of"},
      {"[Document.Security]\nEnable=1\nUserPassword=\"p", "'UserPassword' key of"},
      {"[Document]\nSecurity.EncryptionLevel=128 40", "has too many values."},
      {"[Document]\nSecurity=1 128", "'Security' key of 'Document' section has not enough values."},
      {"[document.security.digitalsign]\nEnable=1\nPageNumber=x", "'PageNumber' key of"},
      {std::string("[Document.Security]\nEnable=1\nUserPassword=p\0\n", 45),
       "o.ini: line 3 holds a zero byte: the file may be UTF-16 without its byte-order mark"},
      // A password whose bytes do not decode would lock the file with another one.
      {"\xEF\xBB\xBF[Document.Security]\nEnable=1\nUserPassword=p\xE9",
       "o.ini: line 3: 'UserPassword' key of 'Document.Security' section holds bytes that cannot "
       "be read as UTF-8"},
      {"\xFF\xFE" + Utf16WithoutMark("[Document.Security]\nEnable=1\nOwnerPassword=p") +
           std::string("\x00\xD8", 2),
       "o.ini: line 3: 'OwnerPassword' key of"},
      {"[Document.Security]\rEnable=1\rUserPassword=p\r[Document.Page\rMargins=1", "line 4 is"},
      {"[Document.Security] Enable=Yes\nUserPassword=p", "o.ini: line 1 is neither"},
      {"[Document.Security]Enable=Yes\nUserPassword=p", "o.ini: line 1 is neither"},
      {"[  ]\nEnable=Yes", "o.ini: line 1 is neither"},
      {"Enable=Yes\n[Document.Security]\nUserPassword=p", "o.ini: line 1 is neither"},
      {"[Document.Security]\nEnable=\nUserPassword=p", "'Enable' key of 'Document.Security'"},
      {"[Document.Security]\nEnable=\"\"\nUserPassword=p", "'Enable' key of"},
      {"[Document.Security]\nEnable=  \nUserPassword=p", "'Enable' key of"},
      {"[Document]\nSecurity.Enable=\nSecurity.UserPassword=p", "'Security.Enable' key of"},
      {"[Document.Security.DigitalSign]\nEnable=", "'Enable' key of 'Document.Security.Dig"},
      {"[Document.Security.DigitalSign]\nEnable=1\nMode=1\nType=", "'Type' key of 'Document."},
      {"[Document.Security]\nEnable=2\nUserPassword=p", "'Enable' key of"},
      {"[Document.Security]\nEnable=-1\nUserPassword=p", "'Enable' key of"},
      {"[Document.Security.128]\nAllowPrinting=3", "'AllowPrinting' key of"},
      {"[Document.Security]\nEnable=1\nEncryptionLevel=256", "'EncryptionLevel' key of"},
      {"[Document.Security]\nEnable=1\nUserPasword=p",
       "'UserPasword' key of "
       "'Document.Security' section is unknown."},
      {"[Document.Security.40]\nAllowPrint=1", "'AllowPrint' key of 'Document.Security.40'"},
      {"[Document]\nSecurty.Enable=1", "'Securty.Enable' key of 'Document' section is unknown"},
      {"[Document.Securty]\nEnable=1\nUserPassword=p", "'Document.Securty' section is unknown."},
      {"[document.secuirty]\nEnable=1", "'document.secuirty' section is unknown."},
      {"[Document Security]\nEnable=1", "'Document Security' section is unknown."},
      {"[Document.Security.DigtalSign]\nEnable=1", "'Document.Security.DigtalSign' section"},
      {"[Document.Security.DigitalSign.Personl]\nFileName=a.pfx", "section is unknown."},
      {"[Document.Security.256]\nAllowPrinting=1", "'Document.Security.256' section"},
      // A word that only the protection has, in a wrong place.
      {"[Security]\nEnable=1\nUserPassword=p", "'Security' section is unknown."},
      {"[General]\nDocument.Security.Enable=1", "'Document.Security.Enable' key of 'General'"},
      {"[Document.Page]\nUserPassword=p", "'UserPassword' key of 'Document.Page' section is"},
      {"[Document.Info]\nOwnerPasword=p", "'OwnerPasword' key of 'Document.Info' section is"},
      // A word of the protection with a slip.
      {"[Document.Info]\nPasword=p", "'Pasword' key of 'Document.Info' section is unknown."},
      {"[Document.Info]\nEncript=Yes", "'Encript' key of 'Document.Info' section is unknown."},
      {"[General]\nProtekt=Yes", "'Protekt' key of 'General' section is unknown."},
      // The protection's keys under a section that no setting has are read as they would be in
      // the protection's section.
      {"[Document.Lock]\nEnable=Yes", "'Document.Lock' section is unknown."},
      {"[Document.Sec]\nUserPassword=p", "'Document.Sec' section is unknown."},
      {"[Document.Crypt]\nOwnerPassword=p", "'Document.Crypt' section is unknown."},
      {"[Dokument.Sicherheit]\nEncryptionLevel=40", "'Dokument.Sicherheit' section is unknown."},
      {"[Document.Lock]\n40.AllowChanging=No", "'Document.Lock' section is unknown."},
      {"[Document.Lock]\nAllowPrinting=No", "'Document.Lock' section is unknown."},
      {"[Sign]\nDigitalSign.Enable=Yes", "'Sign' section is unknown."},
      {"[Document.Security]\nEnable=1\nUserPassword=p\n128=1,1,1,1,1,1,1,1\n"
       "[Document.Security.128]\nAllowCopyExtract=No",
       "'AllowCopyExtract' key of 'Document.Security.128' section is given again with another "
       "value, and which of them is meant cannot be told."},
      // Every length would be read in a unit that was not meant.
      {"[Document.Page]\nMargins.Left=72\n[General]\nUnits=Bogus", "'Units' key of 'General'"},
      {"[General]\nUnits=7", "o.ini: nothing was written, since the unit of its lengths cannot"},
      {"[General]\nUnits=", "'Units' key of 'General' section has bad value"},
  };
  for (const auto& [options, message] : kCases) {
    EXPECT_EQ(RunWithOptions(options), kFailed) << options;
    EXPECT_THAT(messages_, HasSubstr(message));
    EXPECT_THAT(messages_, HasSubstr("o.ini: nothing was written"));
    EXPECT_EQ(inputs_, "");
  }
}

}  // namespace
