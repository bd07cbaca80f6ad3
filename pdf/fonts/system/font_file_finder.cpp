#include "pdf/fonts/system/font_file_finder.h"

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "pdf/fonts/postscript/pfm_metrics.h"
#include "pdf/fonts/postscript/type1_font.h"
#include "pdf/fonts/system/font_search.h"

namespace {

ErrCode ReadMetrics(WStringView path, PfmMetricsRecord* metrics) {
  Bytes file;
  RETURN_IF_FAILED(File_ReadAll(path, &file));
  return file.empty() ? kErrFontFileSize : Font_ReadPfmMetrics(file, metrics);
}

// Windows names a font by its metrics file; without one the program's family stands in.
ErrCode Identify(const FontFiles& files, FontRequest* font) {
  if (!files.metrics.empty()) {
    PfmMetricsRecord metrics;
    RETURN_IF_FAILED(ReadMetrics(files.metrics, &metrics));
    *font = {Str_AnsiToWide(metrics.face), metrics.weight, metrics.slant != 0};
    return kOk;
  }
  Bytes file;
  RETURN_IF_FAILED(File_ReadAll(files.program, &file));
  CType1Font program;
  RETURN_IF_FAILED(program.Load(std::move(file), {}));
  *font = {Str_FromLatin1(program.Family()), program.Info().weight,
           program.Info().italic_angle != 0};
  return kOk;
}

}  // namespace

CFontFileFinder::CFontFileFinder(const std::vector<FontFiles>& installed) {
  for (const FontFiles& files : installed) {
    FontRequest font;
    if (Err_Succeeded(Identify(files, &font))) entries_.push_back({font, files});
  }
}

const FontFiles* CFontFileFinder::GetFontFiles(const FontRequest& request) const {
  FontSearchRecord search{.wanted = request};
  const FontFiles* best = nullptr;
  for (const Entry& entry : entries_) {
    if (Str_EqualsNoCase(entry.font.face, request.face) &&
        Font_ScoreCandidate(entry.font, {}, &search)) {
      best = &entry.files;
    }
  }
  return best;
}

ErrCode CFontFileFinder::Load(const FontRequest& request,
                              std::shared_ptr<const CFontProgram>* program) const {
  const FontFiles* files = GetFontFiles(request);
  if (!files) return kErrFontType1Name;
  if (files->program.empty()) return kErrFontType1Files;
  PfmMetricsRecord metrics;
  if (!files->metrics.empty()) RETURN_IF_FAILED(ReadMetrics(files->metrics, &metrics));
  Bytes file;
  RETURN_IF_FAILED(File_ReadAll(files->program, &file));
  return Font_LoadProgram(std::move(file), {.metrics = &metrics, .italic = request.italic},
                          program);
}
