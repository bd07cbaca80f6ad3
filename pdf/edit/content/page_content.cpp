#include "pdf/edit/content/page_content.h"

#include "base/error_registry.h"
#include "base/filters/filter.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

ErrCode ReadRotation(const CPdfPage& page, CPdfMatrix* matrix) {
  int degrees = 0;
  RETURN_IF_FAILED(page.GetRotate(&degrees));
  const int turns = (degrees / 90 % 4 + 4) % 4;
  PdfRect box;
  if (turns != 0) RETURN_IF_FAILED(page.GetMediaBox(&box));
  const CPdfMatrix by_turns[] = {
      {}, {0, -1, 1, 0, 0, box.x1}, {-1, 0, 0, -1, box.x1, box.y1}, {0, 1, -1, 0, box.y1, 0}};
  *matrix = by_turns[turns];
  return kOk;
}

}  // namespace

ErrCode Edt_ContentEndsEarly() {
  return Err_FailWith(kWarnEditLeftOut,
                      "its content stream ends early, and what came before the end was read");
}

ErrCode PageContent::Read(CPdfIndirectObject* page_object) {
  CPdfDictionary* dictionary = page_object->Dictionary();
  if (!dictionary) return kErrEditBadPage;
  const CPdfPage page(*dictionary);
  resources = page.GetResources();
  RETURN_IF_FAILED(ReadRotation(page, &rotation));
  std::vector<CPdfIndirectObject*> streams;
  RETURN_IF_FAILED(page.GetContents(&streams));
  stream_count = streams.size();
  for (const CPdfIndirectObject* stream : streams) {
    Bytes part;
    const ErrCode code = stream->Stream()->ReadAll(&part);
    if (Err_Failed(code)) {
      if (Err_Succeeded(lost)) lost = code;
      continue;
    }
    cut |= code != kOk;
    if (data.size() + part.size() > kFltMaxOutput) return kErrEditOutOfMemory;
    if (data.empty()) {
      data = std::move(part);
      continue;
    }
    // A line end, so that a comment does not run on into the next stream.
    data.push_back('\n');
    AppendBytes(&data, part);
  }
  return kOk;
}
