#include "tools-app/panels/pdf/compression_panel.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"

namespace {

constexpr int32_t kDefaultJpegQuality = 75;

}  // namespace

CCompressionPanel::CCompressionPanel(CSettingsTree& settings)
    : COptionPanel(IDD_COMPRESSION, settings) {}

void CCompressionPanel::InitControls() {
  CompressionOptions& options = options_.compression;
  fields_.Check(IDC_COMPRESS_GRAPHICS, &options.graphics);
  fields_.Check(IDC_COMPRESS_TEXT, &options.text);
  fields_.Check(IDC_COMPRESS_ASCII, &options.ascii);
  BindImageClass(IDC_COMPRESS_COLOR, IDC_COMPRESS_COLOR_METHOD, &options.color_method,
                 {{L"JPEG", kPdfwMethodDct},
                  {L"ZIP", kPdfwMethodFlate},
                  {L"JPEG/ZIP", kPdfwMethodDct | kPdfwMethodFlate},
                  {L"JPEG2000", kPdfwMethodJpx},
                  {L"JPEG2000/ZIP", kPdfwMethodJpx | kPdfwMethodFlate}});
  BindImageClass(IDC_COMPRESS_INDEXED, IDC_COMPRESS_INDEXED_METHOD, &options.indexed_method,
                 {{L"Run Length", kPdfwMethodRunLength},
                  {L"ZIP", kPdfwMethodFlate},
                  {L"LZW", kPdfwMethodLzw}});
  BindImageClass(IDC_COMPRESS_MONO, IDC_COMPRESS_MONO_METHOD, &options.monochrome_method,
                 {{L"ZIP", kPdfwMethodFlate},
                  {L"CCITT Group 3", kPdfwMethodCcittG3},
                  {L"CCITT Group 4", kPdfwMethodCcittG4},
                  {L"Run Length", kPdfwMethodRunLength},
                  {L"JBIG2", kPdfwMethodJbig2}});
  // The quality is stored as typed, 0 included, which the writer takes as its usual quality.
  fields_.Int(IDC_COMPRESS_QUALITY, &options.jpeg_quality, {INT32_MIN, INT32_MAX}, {1, 100});
  fields_.IndexChoice(IDC_COMPRESS_JBIG2, &options.jbig2_method,
                      {L"Standard", L"Crop Borders", L"Symbols"});
}

// The box and the list edit one value, in which "none" stands for the cleared box.
void CCompressionPanel::BindImageClass(int box_id, int list_id, uint32_t* method,
                                       std::vector<ChoiceRow> rows) {
  const auto store = [=, this](int32_t) {
    *method = IsItemChecked(box_id) ? Combo(list_id).SelectedData() : LPARAM{kPdfwMethodNone};
  };
  rows.insert(rows.begin(), {L"Auto", kPdfwMethodAutomatic});
  fields_.Choice(list_id, {[=] { return static_cast<int32_t>(*method); }, store}, std::move(rows));
  fields_.Check(box_id, {[=] { return *method != kPdfwMethodNone; }, store});
}

void CCompressionPanel::Load() {
  options_.ReadCompression(settings_);
  ShowFields();
}

bool CCompressionPanel::Save() {
  if (!fields_.Collect()) return false;
  CDocumentOptions effective = options_;
  CompressionOptions& options = effective.compression;
  if (!options.graphics) {
    options.color_method = options.indexed_method = options.monochrome_method = kPdfwMethodNone;
  }
  if (options.color_method == kPdfwMethodNone) options.jpeg_quality = kDefaultJpegQuality;
  if (options.monochrome_method == kPdfwMethodNone) options.jbig2_method = 0;
  effective.WriteCompression(settings_);
  return true;
}

void CCompressionPanel::UpdateControls() {
  const bool graphics = IsItemChecked(IDC_COMPRESS_GRAPHICS);
  EnableItems({IDC_COMPRESS_COLOR, IDC_COMPRESS_INDEXED, IDC_COMPRESS_MONO}, graphics);
  EnableRange(IDC_COMPRESS_COLOR_METHOD, IDC_COMPRESS_PERCENT,
              graphics && IsItemChecked(IDC_COMPRESS_COLOR));
  Item(IDC_COMPRESS_INDEXED_METHOD).Enable(graphics && IsItemChecked(IDC_COMPRESS_INDEXED));
  EnableRange(IDC_COMPRESS_MONO_METHOD, IDC_COMPRESS_JBIG2,
              graphics && IsItemChecked(IDC_COMPRESS_MONO));
  ShowRange(IDC_COMPRESS_JBIG2_LABEL, IDC_COMPRESS_JBIG2,
            Combo(IDC_COMPRESS_MONO_METHOD).SelectedData() & kPdfwMethodJbig2);
}
