#include "imaging/coders/jbig2/jbig2_codec.h"

#include "imaging/coders/jbig2/encoder/jbig2_page_encoder.h"
#include "imaging/coders/jbig2/jbig2_document.h"

struct CJbig2Codec::Encoded {
  std::vector<Jbig2EncodedPage> pages;
};

CJbig2Codec::CJbig2Codec()
    : document_(std::make_unique<CJbig2Document>()), encoded_(std::make_unique<Encoded>()) {}
CJbig2Codec::~CJbig2Codec() = default;

ErrCode CJbig2Codec::OpenFile(ByteSpan file) {
  *document_ = {};
  CByteReader reader(file);
  if (AsText(reader.Take(kJbig2Signature.size())) != kJbig2Signature) return kErrCodecsInvalid;
  const uint8_t flags = reader.U8();
  if (!(flags & kJbig2FilePageCountUnknown)) reader.Skip(4);
  if (!reader.Ok()) return kErrCodecsInvalid;
  if (flags & kJbig2FileSequential) {
    document_->AddSequential(reader.Rest());
  } else {
    document_->AddRandomAccess(reader.Rest());
  }
  document_->AssignPages();
  return kOk;
}

void CJbig2Codec::OpenEmbedded(ByteSpan data, ByteSpan globals) {
  *document_ = {};
  document_->AddSequential(globals);
  document_->AddSequential(data);
  document_->AssignPages();
}

uint32_t CJbig2Codec::GetPageCount() const { return document_->CountPages(); }

ErrCode CJbig2Codec::GetPageInfo(uint32_t index, Jbig2PageInfo* info) const {
  return document_->GetPageInfo(index, info);
}

ErrCode CJbig2Codec::DecodePage(uint32_t index, CJbig2Bitmap* page) {
  return document_->DecodePage(index, page);
}

ErrCode CJbig2Codec::AddPage(const CJbig2Bitmap& page, Jbig2Method method) {
  Jbig2EncodedPage segments;
  RETURN_IF_FAILED(Jbig2_EncodePage(page, method, &segments));
  encoded_->pages.push_back(std::move(segments));
  return kOk;
}

void CJbig2Codec::Write(Jbig2Organisation organisation, Bytes* output) const {
  const bool is_file = organisation != Jbig2Organisation::kEmbedded;
  const bool is_sequential = organisation != Jbig2Organisation::kRandomAccess;
  CByteWriter writer(output);
  if (is_file) {
    writer.Text(kJbig2Signature);
    writer.U8(is_sequential ? kJbig2FileSequential : 0);
    writer.U32(encoded_->pages.size());
  }
  Bytes deferred;
  uint32_t number = 0;
  const auto write_segment = [&](Jbig2SegmentType type, uint32_t page, ByteSpan data) {
    CJbig2Segment header = {++number, type, {}, page, static_cast<uint32_t>(data.size())};
    if (header.Kind() == Jbig2SegmentType::kTextRegion) header.referred_to = {number - 1};
    header.WriteHeader(writer);
    AppendBytes(is_sequential ? output : &deferred, data);
  };
  for (uint32_t page = 1; page <= encoded_->pages.size(); ++page) {
    for (const auto& [type, data] : encoded_->pages[page - 1]) write_segment(type, page, data);
    if (is_file) write_segment(Jbig2SegmentType::kEndOfPage, page, {});
  }
  if (is_file) write_segment(Jbig2SegmentType::kEndOfFile, 0, {});
  writer.Append(deferred);
}
