#include "pdf/objects/streams/encoded_reader.h"

#include <algorithm>

#include "pdf/objects/errors.h"

namespace {

constexpr size_t kBlock = CAes::kBlockSize;

}  // namespace

CPdfEncodedReader::CPdfEncodedReader(const PdfDataBuffer& data, const PdfObjectCipher& cipher)
    : data_(data), cipher_(cipher) {
  if (cipher_.method == PdfCryptMethod::kRc4) rc4_.SetKey(cipher_.key.Span());
  if (cipher_.method == PdfCryptMethod::kAes) aes_.SetKey(cipher_.key.bytes);
}

ByteSpan CPdfEncodedReader::Next() {
  piece_.clear();
  while (piece_.empty() && !has_ended_) {
    if (const ErrCode read = ReadPiece(); Err_Failed(read)) {
      failure_ = read;
      has_ended_ = true;
      piece_.clear();
    }
  }
  return piece_;
}

// Data in memory is there whole, and is decrypted as the whole stream is.
ErrCode CPdfEncodedReader::ReadPiece() {
  if (!data_.file) {
    has_ended_ = true;
    piece_ = data_.memory;
    return cipher_.Decrypt(&piece_);
  }
  const int64_t left = data_.length - position_;
  const int64_t size = std::min<int64_t>(left, kPieceBytes);
  if (size > 0)
    RETURN_IF_FAILED(Strm_ReadRange(*data_.file, data_.offset + position_, size, &piece_));
  position_ += size;
  const bool is_last = position_ >= data_.length;
  has_ended_ = is_last;
  if (cipher_.method == PdfCryptMethod::kRc4) rc4_.Crypt(piece_, piece_.data());
  return cipher_.method == PdfCryptMethod::kAes ? DecryptAes(is_last) : kOk;
}

ErrCode CPdfEncodedReader::DecryptAes(bool is_last) {
  Bytes coded = std::move(carried_);
  coded.insert(coded.end(), piece_.begin(), piece_.end());
  carried_.clear();
  piece_.clear();
  if (!has_iv_) {
    if (coded.size() < kBlock) {
      if (is_last) return coded.empty() ? kOk : kErrPdfBadStructure;
      carried_ = std::move(coded);
      return kOk;
    }
    aes_.SetIv(ByteSpan(coded).first(kBlock));
    has_iv_ = true;
    coded.erase(coded.begin(), coded.begin() + kBlock);
  }
  // A whole stream is one block past its vector at least; its bytes past the last whole block
  // are not data.
  size_t whole = coded.size() / kBlock * kBlock;
  if (!is_last && whole > 0) whole -= kBlock;
  aes_.DecryptCbc(ByteSpan(coded).first(whole), coded.data());
  if (!is_last) {
    carried_.assign(coded.begin() + static_cast<ptrdiff_t>(whole), coded.end());
    coded.resize(whole);
    piece_ = std::move(coded);
    return kOk;
  }
  if (whole == 0) return kErrPdfBadStructure;
  const size_t padding = coded[whole - 1] % kBlock;
  coded.resize(whole - (padding == 0 ? kBlock : padding));
  piece_ = std::move(coded);
  return kOk;
}
