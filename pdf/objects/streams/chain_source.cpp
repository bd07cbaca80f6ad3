#include "pdf/objects/streams/chain_source.h"

#include <algorithm>

CChainSource::CChainSource(const CPdfStream& stream, std::span<const PdfFilterRecord> front)
    : stream_(stream), front_(front) {
  CPieceChain chain(stream_, front_);
  for (ByteSpan piece = chain.Next(); !piece.empty(); piece = chain.Next()) size_ += piece.size();
  is_damaged_ = chain.IsDamaged();
}

size_t CChainSource::Read(uint64_t position, MutableByteSpan buffer) {
  if (!chain_ || position < piece_start_) Restart();
  size_t done = 0;
  while (done < buffer.size()) {
    const uint64_t at = position + done;
    if (at >= piece_start_ + piece_.size()) {
      piece_start_ += piece_.size();
      piece_ = chain_->Next();
      if (piece_.empty()) break;
      continue;
    }
    const auto offset = static_cast<size_t>(at - piece_start_);
    const size_t count = std::min(buffer.size() - done, piece_.size() - offset);
    std::copy_n(piece_.begin() + static_cast<ptrdiff_t>(offset), count,
                buffer.begin() + static_cast<ptrdiff_t>(done));
    done += count;
  }
  return done;
}

void CChainSource::Restart() {
  chain_ = std::make_unique<CPieceChain>(stream_, front_);
  piece_start_ = 0;
  piece_ = chain_->Next();
}
