#pragma once

#include <memory>

#include "pdf/objects/streams/cipher.h"
#include "pdf/objects/streams/data_store.h"
#include "pdf/objects/streams/encoded_reader.h"
#include "pdf/objects/streams/filter_record.h"

// Whether CPdfStream::Recompress reads through Flate data that it keeps, for whether it ends early.
enum class PdfKeptFlate { kRead, kUnread };

// The data of a stream object and the filters that it carries. Reading never changes either, so
// a stream that was only looked at is saved as it came.
class CPdfStream {
 public:
  explicit CPdfStream(CPdfDataStore* store) : store_(store) {}
  // Data that stays in the source file.
  CPdfStream(CPdfDataStore* store, PdfDataBuffer range, PdfFilterList filters,
             const PdfObjectCipher& cipher)
      : store_(store), data_(std::move(range)), filters_(std::move(filters)), cipher_(cipher) {}

  const PdfFilterList& Filters() const { return filters_; }

  // Decrypted, with the filters still on.
  ErrCode ReadEncoded(Bytes* data) const;
  // The same, read from the file a piece at a time; the stream must outlive the reader, and stay
  // as it is while it reads.
  std::unique_ptr<CPdfEncodedReader> OpenEncoded() const {
    return std::make_unique<CPdfEncodedReader>(data_, cipher_);
  }
  // Whether the stream holds no bytes at all.
  bool IsEmpty() const { return data_.file ? data_.length == 0 : data_.memory.empty(); }
  // With every filter undone. A warning tells of damage.
  ErrCode ReadAll(Bytes* data, PdfDecodedImage* image = nullptr) const;

  // After a failure, each of these leaves the stream as it was.
  ErrCode SetRawData(Bytes data) { return SetEncodedData(std::move(data), {}); }
  ErrCode SetEncodedData(Bytes data, PdfFilterList filters);
  // Applies one more filter.
  ErrCode Encode(PdfFilterRecord filter, const PdfEncodeParams& picture = {});
  // Strips the leading filters that only inflate the data, and deflates what is left plain. Filters
  // that we cannot undo stay as they are, and so does data that ends early (with a warning); Flate
  // data, which stays too, is read through for that. A picture's data is whole once it gives what
  // `samples` says its samples take, whatever a filter before the last lacks after them.
  ErrCode Recompress(const PdfSampleBound& samples = {},
                     PdfKeptFlate kept_flate = PdfKeptFlate::kRead);

  // Brings Length, Filter and DecodeParms up to date.
  void UpdateDictionary(CPdfDictionary* dictionary, size_t stored_length) const;

 private:
  // `last` bounds what the last filter of the list gives, where it is among those undone.
  ErrCode Decode(size_t filter_count, Bytes* data, PdfDecodedImage* image = nullptr,
                 const PdfSampleBound& last = {}) const;
  // The outcome of the filters from `kept` on, which stay, given `front`, that of those before
  // them, and `data`, what they gave.
  ErrCode CheckKept(size_t kept, ByteSpan data, ErrCode front, const PdfSampleBound& samples,
                    PdfKeptFlate kept_flate) const;

  CPdfDataStore* store_;
  PdfDataBuffer data_;
  PdfFilterList filters_;
  PdfObjectCipher cipher_;
  // The data as it stands was found whole, undone in full or read through, or was written by
  // Recompress: it need not be read again to know. Reading does not change the stream otherwise.
  mutable bool is_whole_ = false;
};
