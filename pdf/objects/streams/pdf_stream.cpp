#include "pdf/objects/streams/pdf_stream.h"

#include <algorithm>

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
  return Decode(filters_.size(), data, image);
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

ErrCode CPdfStream::Recompress(const PdfSampleBound& samples) {
  const auto first_kept = std::ranges::find_if(filters_, IsKept);
  if (!filters_.empty() && first_kept == filters_.begin()) return kOk;

  Bytes data;
  const ErrCode decoded = Decode(first_kept - filters_.begin(), &data, nullptr, samples);
  // Data that ends early stays as the file holds it, with its warning: written again, its damage
  // would no longer show, and what another reader finds past the cut would be lost.
  if (decoded != kOk) return decoded;
  if (data.empty()) return kOk;
  if (first_kept != filters_.end())
    return SetEncodedData(std::move(data), {first_kept, filters_.end()});

  const PdfFilterRecord flate = {PdfFilterKind::kFlate};
  Bytes encoded;
  RETURN_IF_FAILED(Pdf_EncodeFilter(flate, data, &encoded));
  return SetEncodedData(std::move(encoded), {flate});
}

void CPdfStream::UpdateDictionary(CPdfDictionary* dictionary, size_t stored_length) const {
  dictionary->Set("Length", CPdfObject::Integer(static_cast<int64_t>(stored_length)));
  Pdf_WriteFilterList(filters_, dictionary);
}
