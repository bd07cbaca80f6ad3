#include "pdf/writer/output/coded_data.h"

#include <algorithm>

#include "base/crypto/crc32.h"

#include "pdf/writer/pdfw_errors.h"

bool PdfCodedData::operator==(const PdfCodedData& other) const {
  if (size != other.size || crc != other.crc) return false;
  if (!spill && !other.spill) return held == other.held;
  Bytes mine, theirs;
  for (int64_t done = 0; done < size; done += std::ssize(mine)) {
    mine.resize(static_cast<size_t>(std::min<int64_t>(CPdfSpill::kPieceSize, size - done)));
    theirs.resize(mine.size());
    if (Err_Failed(Read(done, mine)) || Err_Failed(other.Read(done, theirs)) || mine != theirs)
      return false;
  }
  return true;
}

ErrCode PdfCodedData::Read(int64_t at, MutableByteSpan buffer) const {
  if (at < 0 || static_cast<int64_t>(buffer.size()) > size - at) return kErrWrtInvalidArgument;
  if (spill) return spill->Read(offset + at, buffer);
  std::ranges::copy(ByteSpan(held).subspan(static_cast<size_t>(at), buffer.size()), buffer.begin());
  return kOk;
}

ErrCode PdfCodedData::ReadPieces(const PdfDataSink& sink) const {
  if (!spill) {
    for (size_t done = 0; done < held.size(); done += CPdfSpill::kPieceSize) {
      RETURN_IF_FAILED(sink(
          ByteSpan(held).subspan(done).first(std::min(CPdfSpill::kPieceSize, held.size() - done))));
    }
    return kOk;
  }
  Bytes piece;
  for (int64_t done = 0; done < size; done += std::ssize(piece)) {
    piece.resize(static_cast<size_t>(std::min<int64_t>(CPdfSpill::kPieceSize, size - done)));
    RETURN_IF_FAILED(spill->Read(offset + done, piece));
    RETURN_IF_FAILED(sink(piece));
  }
  return kOk;
}

CPdfSpill::CWriter::~CWriter() {
  if (spilled_ && !finished_) spill_.CutTo(data_.offset);
  if (spilled_) spill_.writing_ = false;
}

ErrCode CPdfSpill::CWriter::Put(ByteSpan piece) {
  if (finished_) return kErrWrtInternal;
  data_.crc = Crypt_Crc32(data_.crc, piece);
  data_.size += std::ssize(piece);
  if (!spilled_ && data_.held.size() + piece.size() <= kHeldSize) {
    data_.held.insert(data_.held.end(), piece.begin(), piece.end());
    return kOk;
  }
  if (!spilled_) {
    if (spill_.writing_) return kErrWrtInternal;
    spill_.writing_ = spilled_ = true;
    data_.spill = &spill_;
    data_.offset = spill_.End();
    RETURN_IF_FAILED(spill_.Append(data_.held));
    data_.held = Bytes();
  }
  return spill_.Append(piece);
}

ErrCode CPdfSpill::CWriter::Finish(PdfCodedData* data) {
  if (finished_) return kErrWrtInternal;
  finished_ = true;
  *data = std::move(data_);
  data_ = {};
  return kOk;
}

ErrCode CPdfSpill::Store(ByteSpan data, PdfCodedData* coded) {
  CWriter writer(*this);
  RETURN_IF_FAILED(writer.Put(data));
  return writer.Finish(coded);
}

ErrCode CPdfSpill::Read(int64_t offset, MutableByteSpan buffer) const {
  return file_.ReadAt(buffer, offset).Code();
}

ErrCode CPdfSpill::Append(ByteSpan piece) {
  if (!file_.IsOpen()) RETURN_IF_FAILED(file_.OpenTemp(W("pic")));
  RETURN_IF_FAILED(file_.SeekTo(file_.GetSize()));
  return file_.Write(piece).Code();
}

// What a picture whose coding failed left is given back, so that the file grows by the pictures
// that go in only.
void CPdfSpill::CutTo(int64_t size) {
  if (file_.IsOpen() && size < file_.GetSize()) file_.SetSize(size);
}
