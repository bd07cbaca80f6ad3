#include "imaging/coders/jbig2/segments/jbig2_symbol_decoder.h"

#include <algorithm>

#include "imaging/coders/jbig2/segments/jbig2_segment.h"
#include "imaging/coders/jbig2/segments/jbig2_text_region.h"

namespace {

using enum Jbig2Field;

// Empty height classes and export runs are legal, but damaged data gives them without end.
constexpr int kMaxIdleRounds = 16;

struct Header {
  explicit Header(CByteReader& reader)
      : flags(reader.U16()),
        generic(Jbig2_Bits(flags, 10, 2)),
        refinement{.template_number = Jbig2_Bits(flags, 12)} {
    if (!IsHuffman()) generic.ReadAdaptivePixels(reader);
    if (Aggregates()) refinement.ReadAdaptivePixels(reader);
    reader.Skip(4);  // the number of exported symbols, which the export runs repeat
    new_count = reader.U32();
  }

  bool IsHuffman() const { return Jbig2_Bits(flags, 0); }
  bool Aggregates() const { return Jbig2_Bits(flags, 1); }
  bool HasCollectiveBitmaps() const { return IsHuffman() && !Aggregates(); }
  bool ReusesContexts() const { return Jbig2_Bits(flags, 8) && !HasCollectiveBitmaps(); }
  bool RetainsContexts() const { return Jbig2_Bits(flags, 9); }

  unsigned flags;
  CJbig2GenericParams generic;
  CJbig2RefinementParams refinement;
  uint32_t new_count = 0;
};

class CSymbolDecoder {
 public:
  CSymbolDecoder(const Header& header, ByteSpan data, const Jbig2Referred& referred,
                 CJbig2Budget& budget)
      : header_(header),
        budget_(budget),
        symbols_(referred.symbols),
        total_(symbols_.size() + header.new_count),
        fields_(data, header.IsHuffman(), total_, referred.tables),
        generic_contexts_(header.generic.NewContexts()),
        refinement_contexts_(header.refinement.NewContexts()) {
    if (header.IsHuffman()) SelectTables();
  }

  ErrCode Decode(const CJbig2SymbolDictionary* previous, CJbig2SymbolDictionary* dictionary) {
    if (header_.ReusesContexts()) RETURN_IF_FAILED(TakeContexts(previous));
    int64_t height = 0;
    for (int idle = 0; symbols_.size() < total_;) {
      const size_t before = symbols_.size();
      height += fields_.Read(kDeltaHeight);
      RETURN_IF_FAILED(DecodeHeightClass(height));
      idle = symbols_.size() == before ? idle + 1 : 0;
      if (idle > kMaxIdleRounds) return kErrCodecsCorrupted;
    }
    if (header_.RetainsContexts()) {
      dictionary->generic_contexts = std::move(generic_contexts_);
      dictionary->refinement_contexts = std::move(refinement_contexts_);
    }
    return Export(&dictionary->exported);
  }

 private:
  void SelectTables() {
    fields_.SelectTable(kDeltaHeight, Jbig2_Bits(header_.flags, 2, 2), {4, 5});
    fields_.SelectTable(kDeltaWidth, Jbig2_Bits(header_.flags, 4, 2), {2, 3});
    fields_.SelectTable(kBitmapSize, Jbig2_Bits(header_.flags, 6), {1}, 1);
    fields_.SelectTable(kAggregateCount, Jbig2_Bits(header_.flags, 7), {1}, 1);
    fields_.UseTable(kExportRun, 1);
    fields_.UseTable(kRefineSize, 1);
    fields_.UseTable(kFirstS, 6);
    fields_.UseTable(kDeltaS, 8);
    fields_.UseTable(kDeltaT, 11);
    for (const auto field : {kRefineWidth, kRefineHeight, kRefineX, kRefineY}) {
      fields_.UseTable(field, 15);
    }
  }

  ErrCode TakeContexts(const CJbig2SymbolDictionary* previous) {
    if (!previous || previous->generic_contexts.size() != generic_contexts_.size() ||
        previous->refinement_contexts.size() != refinement_contexts_.size()) {
      return kErrCodecsCorrupted;
    }
    generic_contexts_ = previous->generic_contexts;
    refinement_contexts_ = previous->refinement_contexts;
    return kOk;
  }

  ErrCode DecodeHeightClass(int64_t height) {
    std::vector<CJbig2Bitmap> pending;
    int64_t width = 0;
    while (const std::optional<int64_t> delta = fields_.ReadOrOutOfBand(kDeltaWidth)) {
      if (symbols_.size() + pending.size() == total_) return kErrCodecsCorrupted;
      width += *delta;
      CJbig2Bitmap symbol;
      RETURN_IF_FAILED(budget_.NewBitmap(width, height, &symbol));
      if (header_.HasCollectiveBitmaps()) {
        pending.push_back(std::move(symbol));
      } else {
        RETURN_IF_FAILED(DecodeSymbol(&symbol));
        Add(std::move(symbol));
      }
    }
    if (header_.HasCollectiveBitmaps()) RETURN_IF_FAILED(DecodeCollective(height, pending));
    return fields_.Ok() ? kOk : kErrCodecsCorrupted;
  }

  ErrCode DecodeSymbol(CJbig2Bitmap* symbol) {
    if (!header_.Aggregates()) {
      Jbig2_DecodeGeneric(header_.generic, generic_contexts_, fields_.Decoder(), symbol);
      return kOk;
    }
    const int64_t count = fields_.Read(kAggregateCount);
    if (count < 1) return kErrCodecsCorrupted;
    if (count > 1) {
      return CJbig2TextRegion({.refinement = header_.refinement}, symbols_, fields_,
                              refinement_contexts_, budget_)
          .Decode(count, symbol);
    }
    const uint32_t id = fields_.ReadSymbolId();
    if (id >= symbols_.size()) return kErrCodecsCorrupted;
    const Jbig2Reference reference = {*symbols_[id], fields_.Read(kRefineX),
                                      fields_.Read(kRefineY)};
    fields_.ReadRefinement(header_.refinement, reference, refinement_contexts_, symbol);
    return kOk;
  }

  // The symbols of a class lie side by side in one bitmap, raw or MMR-coded.
  ErrCode DecodeCollective(int64_t height, std::span<CJbig2Bitmap> symbols) {
    int64_t width = 0;
    for (const CJbig2Bitmap& symbol : symbols) width += symbol.Width();
    CJbig2Bitmap collective;
    RETURN_IF_FAILED(budget_.NewBitmap(width, height, &collective));
    if (const int64_t size = fields_.Read(kBitmapSize); size == 0) {
      std::ranges::copy(fields_.TakeBytes(collective.Data().size()), collective.Data().begin());
    } else if (CByteReader coded(fields_.TakeBytes(size));
               !Jbig2_DecodeGenericMmr(coded, &collective)) {
      return kErrCodecsCorrupted;
    }
    int64_t x = 0;
    for (CJbig2Bitmap& symbol : symbols) {
      symbol.Compose(collective, -x, 0, Jbig2Operator::kReplace);
      x += symbol.Width();
      Add(std::move(symbol));
    }
    return kOk;
  }

  ErrCode Export(Jbig2Symbols* exported) {
    std::span rest(symbols_);
    int idle = 0;
    for (bool exporting = false; !rest.empty(); exporting = !exporting) {
      const int64_t run = fields_.Read(kExportRun);
      idle = run == 0 ? idle + 1 : 0;
      if (run < 0 || run > std::ssize(rest) || idle > kMaxIdleRounds) return kErrCodecsCorrupted;
      if (exporting) exported->insert(exported->end(), rest.begin(), rest.begin() + run);
      rest = rest.subspan(run);
    }
    return kOk;
  }

  void Add(CJbig2Bitmap symbol) {
    symbols_.push_back(std::make_shared<CJbig2Bitmap>(std::move(symbol)));
  }

  const Header& header_;
  CJbig2Budget& budget_;
  Jbig2Symbols symbols_;  // the input symbols, then the new ones
  size_t total_;
  CJbig2FieldReader fields_;
  Jbig2Contexts generic_contexts_;
  Jbig2Contexts refinement_contexts_;
};

}  // namespace

ErrCode Jbig2_DecodeSymbolDictionary(CByteReader& reader, const Jbig2Referred& referred,
                                     CJbig2Budget& budget, CJbig2SymbolDictionary* dictionary) {
  const Header header(reader);
  if (!reader.Ok()) return kErrCodecsCorrupted;
  RETURN_IF_FAILED(budget.Spend(header.new_count));
  return CSymbolDecoder(header, reader.Rest(), referred, budget)
      .Decode(referred.last_dictionary, dictionary);
}
