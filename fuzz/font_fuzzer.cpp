#include "pdf/fonts/font_runs.h"
#include "pdf/fonts/outline_font.h"
#include "pdf/fonts/postscript/pfm_metrics.h"
#include "pdf/fonts/sfnt/post_table.h"

namespace {

class CNullOutput final : public CFontOutput {
  ErrCode WriteFontStream(std::string_view, ByteSpan, int*) override { return kOk; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan file(data, size);
  CSfntReader tables;
  std::vector<std::string_view> names;
  if (tables.Open(file)) Font_ReadPostNames(tables.Table(kSfntPost), &names);
  PfmMetricsRecord metrics;
  Font_ReadPfmMetrics(file, &metrics);

  std::shared_ptr<const CFontProgram> program;
  if (Err_Failed(Font_LoadProgram(ToBytes(file), {.metrics = &metrics}, &program))) return 0;
  FontUsage usage;
  for (const FontCode& code : Font_EncodeText(*program, W("Ag \u00E9\u0416\uF041"), false)) {
    (code.form == FontForm::kOneByte ? usage.one_byte : usage.two_byte)[code.code] = code.character;
  }
  CNullOutput output;
  int number = 0;
  for (const FontForm form : {FontForm::kOneByte, FontForm::kTwoByte}) {
    program->WriteProgram(output, form, usage, size % 2 == 0, &number);
  }
  return 0;
}
