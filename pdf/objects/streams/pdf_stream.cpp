#include "pdf/objects/streams/pdf_stream.h"

#include <algorithm>

#include "base/filters/damage.h"
#include "pdf/objects/streams/piece_chain.h"

namespace {

// Filters that compress, and those that we cannot undo.
bool IsKept(const PdfFilterRecord& filter) {
  using enum PdfFilterKind;
  const PdfFilterKind kind = filter.kind;
  return kind == kFlate || kind == kCcittFax || kind == kJbig2 || kind == kDct || kind == kJpx ||
         kind == kUnknown;
}

}  // namespace

ErrCode CPdfStream::ReadEncoded(Bytes* data) const {
  RETURN_IF_FAILED(data_.Read(data));
  return cipher_.Decrypt(data);
}

ErrCode CPdfStream::ReadAll(Bytes* data, PdfDecodedImage* image) const {
  const ErrCode code = Decode(filters_.size(), data, image);
  if (code == kOk) is_whole_ = true;
  return code;
}

ErrCode CPdfStream::Decode(size_t filter_count, Bytes* data, PdfDecodedImage* image,
                           const PdfSampleBound& last) const {
  RETURN_IF_FAILED(ReadEncoded(data));
  ErrCode warning = kOk;
  for (const PdfFilterRecord& filter : std::span(filters_).first(filter_count)) {
    Bytes decoded;
    const PdfSampleBound bound = &filter == &filters_.back() ? last : PdfSampleBound{};
    const ErrCode code = Pdf_DecodeFilter(filter, *data, &decoded, image, bound);
    RETURN_IF_FAILED(code);
    if (code != kOk) warning = code;
    *data = std::move(decoded);
  }
  return warning;
}

ErrCode CPdfStream::SetEncodedData(Bytes data, PdfFilterList filters) {
  RETURN_IF_FAILED(store_->Store(std::move(data), &data_));
  filters_ = std::move(filters);
  cipher_ = {};
  is_whole_ = false;
  return kOk;
}

ErrCode CPdfStream::Encode(PdfFilterRecord filter, const PdfEncodeParams& picture) {
  Bytes data, encoded;
  // Filters that we cannot undo stay the whole list, to be written back as they stood.
  if (Pdf_IsUndecodable(filters_)) return Decode(filters_.size(), &data);
  RETURN_IF_FAILED(ReadEncoded(&data));
  RETURN_IF_FAILED(Pdf_EncodeFilter(filter, data, &encoded, picture));
  PdfFilterList filters = filters_;
  filters.insert(filters.begin(), std::move(filter));
  return SetEncodedData(std::move(encoded), std::move(filters));
}

ErrCode CPdfStream::Recompress(const PdfSampleBound& samples, PdfKeptFlate kept_flate) {
  const auto first_kept = std::ranges::find_if(filters_, IsKept);
  const auto kept = static_cast<size_t>(first_kept - filters_.begin());
  Bytes data;
  ErrCode decoded = kOk;
  if (kept > 0 || filters_.empty()) {
    decoded = Decode(kept, &data, nullptr, samples);
    RETURN_IF_FAILED(decoded);
  }
  // Data that ends early stays as the file holds it, with its warning: written again, its damage
  // would no longer show, and what another reader finds past the cut would be lost.
  decoded = CheckKept(kept, data, decoded, samples, kept_flate);
  if (decoded != kOk || (kept == 0 && !filters_.empty()) || data.empty()) return decoded;
  if (first_kept != filters_.end()) {
    RETURN_IF_FAILED(SetEncodedData(std::move(data), {first_kept, filters_.end()}));
  } else {
    const PdfFilterRecord flate = {PdfFilterKind::kFlate};
    Bytes encoded;
    RETURN_IF_FAILED(Pdf_EncodeFilter(flate, data, &encoded));
    RETURN_IF_FAILED(SetEncodedData(std::move(encoded), {flate}));
  }
  is_whole_ = true;
  return kOk;
}

// Where every filter was undone, `data` holds the samples. Filters that stay are not undone, but
// Flate data, and the filters after it that can be read a piece at a time, are read through,
// keeping nothing, as far as the samples take.
ErrCode CPdfStream::CheckKept(size_t kept, ByteSpan data, ErrCode front,
                              const PdfSampleBound& samples, PdfKeptFlate kept_flate) const {
  const std::span<const PdfFilterRecord> rest = std::span(filters_).subspan(kept);
  if (rest.empty()) return Flt_OutcomeOfNeeded(front, samples.bytes, data.size());
  if (rest.front().kind != PdfFilterKind::kFlate || kept_flate == PdfKeptFlate::kUnread ||
      (kept == 0 && (is_whole_ || IsEmpty()))) {
    return front;
  }
  const auto unread = std::ranges::find_if_not(rest, [](const PdfFilterRecord& filter) {
    return CPieceChain::Takes({&filter, 1});
  });
  const std::span<const PdfFilterRecord> read = rest.first(unread - rest.begin());
  if (read.empty()) return front;
  const uint64_t needed = read.size() == rest.size() ? samples.bytes : 0;
  CPieceChain chain = kept == 0 ? CPieceChain(*this, read) : CPieceChain(data, read);
  uint64_t got = 0;
  for (ByteSpan piece = chain.Next(); !piece.empty(); piece = chain.Next()) {
    got += piece.size();
    if (needed != 0 && got >= needed) break;
  }
  const bool gave_samples = needed != 0 && got >= needed;
  const ErrCode read_through =
      gave_samples ? kOk : DamageReport{.got = got, .bad_code = chain.IsDamaged()}.Outcome();
  if (kept == 0) is_whole_ = read_through == kOk;
  return gave_samples || front == kOk ? read_through : front;
}

void CPdfStream::UpdateDictionary(CPdfDictionary* dictionary, size_t stored_length) const {
  dictionary->Set("Length", CPdfObject::Integer(static_cast<int64_t>(stored_length)));
  Pdf_WriteFilterList(filters_, dictionary);
}
