#pragma once

#include <memory>

#include "pdf/objects/model/object.h"

class CPdfDocument;
class CPdfStream;

enum class PdfLoadState : uint8_t { kNotLoaded = 0, kRead = 1, kCreated = 2 };

// Values of CPdfIndirectObject::mark. A save leaves the object's new number there.
inline constexpr int32_t kPdfMarkNone = 0;
inline constexpr int32_t kPdfMarkVisited = -98;
inline constexpr int32_t kPdfMarkSelected = -99;     // to be imported
inline constexpr int32_t kPdfMarkUnselected = -100;  // may be selected; also after a failed import

// Data that a user of the model hangs on an object.
class CPdfAttachment {
 public:
  virtual ~CPdfAttachment() = default;
};

// One numbered object. It belongs to its document and never moves.
class CPdfIndirectObject {
 public:
  CPdfIndirectObject(CPdfDocument* document, uint32_t number, PdfLoadState state);
  ~CPdfIndirectObject();

  CPdfDocument* Document() const { return document_; }
  // 0 for an object made in memory.
  uint32_t Number() const { return number_; }
  uint16_t Generation() const { return generation_; }
  PdfLoadState LoadState() const { return state_; }
  bool IsLoaded() const { return state_ != PdfLoadState::kNotLoaded; }

  // Parses the object on first use. After a failure it is still not loaded.
  ErrCode Load() { return IsLoaded() ? kOk : Read(); }
  // Drops the value with any changes, the stream, the attachment and the clone.
  void Unload();
  // The same, except for an object made in memory.
  void UnloadIfLoaded();

  // Loads the object and follows references to a dictionary.
  CPdfDictionary* GetDictionary(ErrCode* result = nullptr);
  // The same, but returns the object whose value that dictionary is.
  CPdfIndirectObject* ResolveDictionary(ErrCode* result = nullptr);

  // Null for an object without stream data, and for one that is not loaded.
  CPdfStream* Stream() const { return stream_.get(); }
  // Gives the object a new, empty stream, and an empty dictionary unless it has one.
  CPdfStream* CreateStream();
  void RemoveStream();

  // Stamps this object and those up to `depth` references away, passing none that bears the mark
  // already. Nothing is loaded: an object that is not loaded is stamped but not entered.
  void MarkReachable(int32_t new_mark, uint32_t depth);

  // Copies this object, and the selected objects that it reaches, into `target`; an object with a
  // clone is not copied again. Null with kOk for an object that is not selected; null with the
  // code when anything could not be loaded or copied. Streams are copied still encoded.
  CPdfIndirectObject* ImportInto(CPdfDocument* target, ErrCode* result = nullptr);

  // Empty until the object is loaded.
  CPdfObject value;
  std::unique_ptr<CPdfAttachment> clientData;
  // Scratch fields of imports, walks and saves.
  CPdfIndirectObject* clone = nullptr;
  int32_t mark = kPdfMarkNone;

 private:
  friend class CPdfReader;
  friend class CPdfXrefReader;

  ErrCode Read();

  uint32_t number_;
  CPdfDocument* document_;
  std::unique_ptr<CPdfStream> stream_;
  int64_t location_ = 0;  // an offset in the file or, when compressed, an object stream's number
  uint16_t generation_ = 0;
  bool compressed_ = false;
  PdfLoadState state_;
};

// MarkReachable for every object that `value` refers to.
void Pdf_MarkReachable(const CPdfObject& value, int32_t mark, uint32_t depth);

// A copy of `value` for `target`, importing what it refers to. A reference to an object that is
// not selected is left out of a dictionary, and is null in an array or on its own.
ErrCode Pdf_ImportValue(const CPdfObject& value, CPdfDocument* target, CPdfObject* copy);
