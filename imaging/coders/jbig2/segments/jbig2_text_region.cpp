#include "imaging/coders/jbig2/segments/jbig2_text_region.h"

#include "imaging/coders/jbig2/segments/jbig2_segment.h"

namespace {

using enum Jbig2Field;

void SelectTables(unsigned flags, CJbig2FieldReader& fields) {
  fields.SelectTable(kFirstS, Jbig2_Bits(flags, 0, 2), {6, 7});
  fields.SelectTable(kDeltaS, Jbig2_Bits(flags, 2, 2), {8, 9, 10});
  fields.SelectTable(kDeltaT, Jbig2_Bits(flags, 4, 2), {11, 12, 13});
  fields.SelectTable(kRefineWidth, Jbig2_Bits(flags, 6, 2), {14, 15});
  fields.SelectTable(kRefineHeight, Jbig2_Bits(flags, 8, 2), {14, 15});
  fields.SelectTable(kRefineX, Jbig2_Bits(flags, 10, 2), {14, 15});
  fields.SelectTable(kRefineY, Jbig2_Bits(flags, 12, 2), {14, 15});
  fields.SelectTable(kRefineSize, Jbig2_Bits(flags, 14), {1}, 1);
}

}  // namespace

ErrCode CJbig2TextRegion::DecodeSegment(CByteReader& reader, const Jbig2Referred& referred,
                                        CJbig2Budget& budget, CJbig2Bitmap* region) {
  const unsigned flags = reader.U16();
  const bool huffman = Jbig2_Bits(flags, 0);
  Params params = {
      .refine = Jbig2_Bits(flags, 1) != 0,
      .log_strips = Jbig2_Bits(flags, 2, 2),
      .corner = static_cast<Jbig2Corner>(Jbig2_Bits(flags, 4, 2)),
      .transposed = Jbig2_Bits(flags, 6) != 0,
      .op = static_cast<Jbig2Operator>(Jbig2_Bits(flags, 7, 2)),
      .delta_s_offset = static_cast<int>(Jbig2_Bits(flags, 10, 5) ^ 16) - 16,
      .refinement = {.template_number = Jbig2_Bits(flags, 15)},
  };
  const unsigned huffman_flags = huffman ? reader.U16() : 0;
  if (params.refine) params.refinement.ReadAdaptivePixels(reader);
  const uint32_t instance_count = reader.U32();
  if (!reader.Ok()) return kErrCodecsCorrupted;
  region->Fill(Jbig2_Bits(flags, 9));

  CJbig2FieldReader fields(reader.Rest(), huffman, referred.symbols.size(), referred.tables);
  if (huffman) {
    SelectTables(huffman_flags, fields);
    fields.ReadSymbolIdTable();
  }
  Jbig2Contexts contexts = params.refinement.NewContexts();
  return CJbig2TextRegion(params, referred.symbols, fields, contexts, budget)
      .Decode(instance_count, region);
}

ErrCode CJbig2TextRegion::Decode(uint64_t instance_count, CJbig2Bitmap* region) {
  int64_t strip_t = -(fields_.Read(kDeltaT) << params_.log_strips);
  int64_t first_s = 0;
  while (instance_count > 0) {
    strip_t += fields_.Read(kDeltaT) << params_.log_strips;
    first_s += fields_.Read(kFirstS);
    for (int64_t s = first_s; instance_count > 0; --instance_count) {
      RETURN_IF_FAILED(DecodeInstance(strip_t, &s, region));
      const std::optional<int64_t> delta_s = fields_.ReadOrOutOfBand(kDeltaS);
      if (!delta_s) {
        --instance_count;
        break;
      }
      s += *delta_s + params_.delta_s_offset;
    }
  }
  return kOk;
}

ErrCode CJbig2TextRegion::DecodeInstance(int64_t strip_t, int64_t* s, CJbig2Bitmap* region) {
  const int64_t t =
      strip_t + (params_.log_strips == 0 ? 0 : fields_.ReadPlain(kInstanceT, params_.log_strips));
  const uint32_t id = fields_.ReadSymbolId();
  if (id >= symbols_.size()) return kErrCodecsCorrupted;
  const CJbig2Bitmap* instance = symbols_[id].get();
  CJbig2Bitmap refined;
  if (params_.refine && fields_.ReadPlain(kRefineFlag, 1) != 0) {
    RETURN_IF_FAILED(Refine(*instance, &refined));
    instance = &refined;
  }
  if (!fields_.Ok()) return kErrCodecsCorrupted;
  RETURN_IF_FAILED(budget_.SpendOn(*instance));
  Place(*instance, t, s, region);
  return kOk;
}

ErrCode CJbig2TextRegion::Refine(const CJbig2Bitmap& symbol, CJbig2Bitmap* refined) {
  const int64_t extra_width = fields_.Read(kRefineWidth);
  const int64_t extra_height = fields_.Read(kRefineHeight);
  const Jbig2Reference reference = {symbol, (extra_width >> 1) + fields_.Read(kRefineX),
                                    (extra_height >> 1) + fields_.Read(kRefineY)};
  RETURN_IF_FAILED(
      budget_.NewBitmap(symbol.Width() + extra_width, symbol.Height() + extra_height, refined));
  fields_.ReadRefinement(params_.refinement, reference, refinement_contexts_, refined);
  return kOk;
}

// Whichever the reference corner, an instance starts at S and leaves S on its last pixel.
void CJbig2TextRegion::Place(const CJbig2Bitmap& instance, int64_t t, int64_t* s,
                             CJbig2Bitmap* region) const {
  using enum Jbig2Corner;
  const int64_t last_column = int64_t{instance.Width()} - 1;
  const int64_t last_row = int64_t{instance.Height()} - 1;
  if (params_.transposed) {
    const bool right = params_.corner == kTopRight || params_.corner == kBottomRight;
    region->Compose(instance, right ? t - last_column : t, *s, params_.op);
    *s += last_row;
  } else {
    const bool bottom = params_.corner == kBottomLeft || params_.corner == kBottomRight;
    region->Compose(instance, *s, bottom ? t - last_row : t, params_.op);
    *s += last_column;
  }
}
