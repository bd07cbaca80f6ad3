#pragma once

#include "base/crypto/pdf_security.h"
#include "pdf/objects/streams/data_buffer.h"
#include "pdf/objects/streams/filter_record.h"

class CPdfDocument;
enum class PdfCryptMethod;

enum class PdfStreamState { kPlain = 0, kFiltered = 1, kEncrypted = 2 };

// The colour spaces of JPEG data.
enum class PdfSampleColor { kUnknown = 0, kGray = 1, kRgb = 2, kYCbCr = 3, kCmyk = 4, kYcck = 5 };

// What a DCT or JPX filter found out about the samples it decoded; otherwise left as it is.
struct PdfSampleInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 0;
  uint32_t bits_per_component = 0;
  PdfSampleColor color = PdfSampleColor::kUnknown;
};

struct PdfEncodeParams {
  uint32_t width = 0;
  uint32_t height = 0;
  bool one_component = false;  // DCT and JPX; otherwise three, as their encoders take them
  uint8_t quality = 75;
  int level = 9;  // Flate
  int k = 0;      // CCITT, like the rest
  bool end_of_line = false;
  bool encoded_byte_align = false;
  bool end_of_block = true;
};

// The data of a stream object. It has a current form, which is what a save writes, and a stream
// that was read or imported also remembers the form in which it was stored.
class CPdfStream {
 public:
  explicit CPdfStream(CPdfIndirectObject* owner) : owner_(owner) {}

  CPdfIndirectObject* Owner() const { return owner_; }
  // The owner's value.
  CPdfDictionary* Dictionary() const;
  PdfStreamState State() const;
  // The filters that the current data carries.
  const PdfFilterList& Filters() const { return current_.filters; }
  // Of the current data, as it is.
  int64_t Length() const { return current_.data.Length(); }

  // The way to read a stream: these replace `out` and leave the stream as it is. After a filter
  // has failed, `out` holds what it had decoded. Damaged Flate data gives a warning.
  ErrCode GetDecoded(Bytes* out, PdfSampleInfo* info = nullptr);
  // The current data, decrypted but with its filters.
  ErrCode GetEncoded(Bytes* out) const;

  // These change the current form. A filter that fails stays, with those behind it.
  ErrCode Decode(PdfSampleInfo* info);
  ErrCode ReadAll() { return Decode(nullptr); }
  ErrCode DecodeStep();
  ErrCode Decrypt();
  // The plain bytes after Decode or ReadAll, until the next change.
  ByteSpan Data() const { return current_.data.Memory(); }

  // Applies one more filter: Flate at level 9, or DCT.
  ErrCode Encode(PdfFilterKind kind, const PdfEncodeParams* params = nullptr);
  // Any filter but JBIG2 and Crypt.
  ErrCode EncodeWithParams(PdfFilterKind kind, const PdfEncodeParams& params);
  // Undoes leading ASCII, LZW and RunLength filters; data without filters gets Flate.
  ErrCode Recompress();
  // Returns to the stored form, if there is one, and so frees decoded data.
  void ApplyTargetFilters();

  // These replace or extend the data, which then has no stored form and only the filters given.
  void SetRawData(Bytes data, PdfFilterList filters = {});
  // kErrObjStreamOffset for a position inside the data; a gap is filled with zeros.
  ErrCode WriteAt(ByteSpan bytes, int64_t position);
  ErrCode Append(ByteSpan bytes);
  ErrCode AppendFrom(CStream& source, int64_t offset, int64_t length);

  // Gives `target` a stream with the current data, decrypted, that no longer depends on this
  // document. JBIG2 globals are imported with it.
  ErrCode CopyToObject(CPdfIndirectObject* target) const;
  // Sets Length, Filter and DecodeParms for the current form. A save does this itself.
  ErrCode UpdateDictionary(CPdfDictionary* dictionary);

  // For the reader and the serialisers.
  void SetStoredData(PdfDataBuffer data, PdfFilterList filters);
  void SetCryptKey(const PdfKey& key, PdfCryptMethod method);
  // The current data, decrypted.
  ErrCode GetBuffer(PdfDataBuffer* buffer) const;

 private:
  struct Form {
    PdfDataBuffer data;
    PdfFilterList filters;
    bool encrypted = false;
  };

  ErrCode Undo(const PdfFilterRecord& filter, ByteSpan input, Bytes* output, PdfSampleInfo* info);
  ErrCode UndoFirst(PdfSampleInfo* info);
  // Call before the current form changes.
  void RememberStoredForm();

  CPdfIndirectObject* owner_;
  Form current_;
  std::unique_ptr<Form> stored_;  // null also while the current form is the stored one
  PdfKey key_;
  PdfCryptMethod method_{};
  bool current_is_stored_ = false;
  bool reading_globals_ = false;
};
