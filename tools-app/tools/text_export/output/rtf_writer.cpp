#include "tools-app/tools/text_export/output/rtf_writer.h"

#include "tools-app/model/text/code_page_names.h"
#include "tools-app/tools/text_export/output/rtf_block_writer.h"

namespace {

// At least a point, and at most a quarter of the page.
double LimitMargin(double margin, double page_side) {
  if (margin < 1) margin = page_side / 100;
  return std::max(1.0, std::min(margin, page_side / 4));
}

}  // namespace

ErrCode CRtfWriter::Begin(const WString& path, FileDisposition disposition) {
  RETURN_IF_FAILED(CTextSink::Begin(path, disposition));
  RETURN_IF_FAILED(body_.OpenTemp());
  rtf_.SetOutput(&body_);
  return kOk;
}

ErrCode CRtfWriter::WritePage(const CTextLayout& layout) {
  if (layout.Blocks().empty()) return kOk;
  const double top_margin = WritePageSetup(layout);
  WriteBlocks(layout.Blocks(), layout.PageBox().top - top_margin);
  RETURN_IF_FAILED(rtf_.TakeFailure());
  return body_.WriteText(rtf_.Take()).Code();
}

void CRtfWriter::WriteIfChanged(std::string_view word, double points, int32_t* last) {
  const int32_t twips = Tool_ToTwips(points);
  if (std::exchange(*last, twips) != twips) rtf_.Format("\\%s%d", word, twips);
}

double CRtfWriter::WritePageSetup(const CTextLayout& layout) {
  const TextBox& page = layout.PageBox();
  const TextBox& text = layout.TextArea();
  if (body_.GetSize() == 0) rtf_.Add("\\sectd");
  const bool same_size =
      Tool_ToTwips(page.Width()) == width_ && Tool_ToTwips(page.Height()) == height_;
  rtf_.Add(same_size ? "\\sbkpage" : "\\sbknone");
  WriteIfChanged("pgwsxn", page.Width(), &width_);
  WriteIfChanged("pghsxn", page.Height(), &height_);

  const double top = LimitMargin(page.top - text.top, page.Height());
  WriteIfChanged("marglsxn", LimitMargin(text.left - page.left, page.Width()), &margins_[0]);
  WriteIfChanged("margrsxn", LimitMargin(page.right - text.right, page.Width()), &margins_[1]);
  WriteIfChanged("margtsxn", top, &margins_[2]);
  WriteIfChanged("margbsxn", LimitMargin(text.bottom - page.bottom, page.Height()), &margins_[3]);
  return top;
}

// A gap goes into the spacing of a plain block beside it; between two others it needs a spacer.
void CRtfWriter::WriteBlocks(std::span<const CTextBlock> blocks, double y) {
  const auto is_plain = [&](size_t i) {
    return i < blocks.size() && blocks[i].kind == TextBlockKind::kPlain;
  };
  for (size_t i = 0; i < blocks.size(); ++i) {
    const CTextBlock& block = blocks[i];
    const bool is_last = i + 1 == blocks.size();
    if (block.kind != TextBlockKind::kColumns) {
      // Given a width and a gap, some readers make a second column of it, off the page.
      rtf_.Add("\\cols1");
    }
    const double gap = std::max(y - block.box.top, 0.0);
    if (const int size = ClampCast<int16_t>(gap) / 2 * 2;
        size > 0 && !is_plain(i) && !is_plain(i - 1)) {
      rtf_.Format("{\\pard\\f0\\fs%d\\sb0\\sa0\\fi0\\li0\\par}\\sect\\sbknone", size);
    }
    y = is_plain(i) && !is_last && !is_plain(i + 1) ? blocks[i + 1].box.top : block.box.bottom;
    CRtfBlockWriter(&rtf_, block, is_plain(i) ? gap : 0, block.box.bottom - y).Write();
    rtf_.Add(is_last ? "\\sect" : "\\sect\\sbknone");
  }
}

ErrCode CRtfWriter::WriteDocument(CStream& output) {
  const uint32_t code_page = code_pages_.GetCodePage();
  rtf_.Format("{\\rtf1\\ansi\\ansicpg%d\\uc1\\deff0\r\n", code_page);
  if (!fonts.Values().empty()) {
    const uint8_t character_set = code_pages_.GetCharset(code_page);
    rtf_.Add("{\\fonttbl{");
    for (size_t i = 0; i < fonts.Values().size(); ++i) {
      rtf_.Format("\\f%d\\fcharset%d ", i, character_set);
      rtf_.AddUnicodeText(fonts.Values()[i]);
      rtf_.Add(";");
    }
    rtf_.Add("}}\r\n");
  }
  if (!colors.Values().empty()) {
    rtf_.Add("{\\colortbl{");
    for (const uint32_t color : colors.Values()) {
      rtf_.Format("\\red%d\\green%d\\blue%d;", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    }
    rtf_.Add("}}\r\n");
  }
  rtf_.Add("\\viewkind1\\viewscale100");
  RETURN_IF_FAILED(output.WriteText(rtf_.Take()));
  RETURN_IF_FAILED(output.WriteFromStream(body_, SeekOrigin::kStart, 0, body_.GetSize()));
  return output.WriteText("}").Code();
}
