#pragma once

#include "base/crypto/aes.h"
#include "base/crypto/rc4.h"
#include "pdf/objects/streams/cipher.h"
#include "pdf/objects/streams/data_store.h"

// The decrypted bytes of a stream, with its filters still on, read from its file a piece at a time
// as they are asked for, so that a stream of any length holds no more than a piece.
class CPdfEncodedReader {
 public:
  static constexpr size_t kPieceBytes = size_t{1} << 20;

  // `data` must outlive this.
  CPdfEncodedReader(const PdfDataBuffer& data, const PdfObjectCipher& cipher);

  // The next piece, valid until the next call; empty at the end, or where reading failed.
  ByteSpan Next();
  // Why the data ended early: kOk where it did not.
  ErrCode Failure() const { return failure_; }

 private:
  // The plain bytes of the next piece of the file.
  ErrCode ReadPiece();
  // AES data: the initial vector first, and the last block's padding held back to the end.
  ErrCode DecryptAes(bool is_last);

  const PdfDataBuffer& data_;
  PdfObjectCipher cipher_;
  CRc4 rc4_;
  CAes aes_;
  int64_t position_ = 0;
  bool has_iv_ = false;
  Bytes piece_;
  Bytes carried_;  // AES: bytes short of a block, or the block held back
  ErrCode failure_ = kOk;
  bool has_ended_ = false;
};
