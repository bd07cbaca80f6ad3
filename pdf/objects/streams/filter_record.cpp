#include "pdf/objects/streams/filter_record.h"

#include <algorithm>

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "base/filters/ascii.h"
#include "base/filters/ccitt.h"
#include "base/filters/damage.h"
#include "base/filters/flate.h"
#include "base/filters/lzw.h"
#include "base/filters/run_length.h"
#include "base/text/format.h"
#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "pdf/objects/model/array.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/save/value_writer.h"
#include "pdf/objects/streams/image_filters.h"
#include "pdf/objects/streams/predictor.h"

namespace {

constexpr size_t kMaxFilters = 32;

// In the order of PdfFilterKind.
constexpr struct {
  std::string_view name;
  std::string_view abbreviation;
} kFilterNames[] = {
    {},
    {"ASCIIHexDecode", "AHx"},
    {"ASCII85Decode", "A85"},
    {"LZWDecode", "LZW"},
    {"FlateDecode", "Fl"},
    {"RunLengthDecode", "RL"},
    {"CCITTFaxDecode", "CCF"},
    {"JBIG2Decode"},
    {"DCTDecode", "DCT"},
    {"JPXDecode"},
    {"Crypt"},
};

// A single value counts as an array of one.
ErrCode ResolveList(const CPdfObject& value, std::span<const CPdfObject>* list) {
  const CPdfObject* direct = nullptr;
  RETURN_IF_FAILED(value.Dereference(&direct));
  *list = {direct, direct->IsNull() ? 0u : 1u};
  if (const CPdfArray* array = direct->AsArray()) *list = *array;
  return kOk;
}

void SetList(CPdfDictionary* dictionary, std::string_view key, CPdfArray list) {
  if (std::ranges::all_of(list, &CPdfObject::IsNull)) {
    dictionary->Remove(key);
  } else {
    dictionary->Set(key, list.size() == 1 ? std::move(list.front()) : CPdfObject(std::move(list)));
  }
}

uint32_t GetCount(const CPdfDictionary& params, std::string_view key, uint32_t absent) {
  return ClampCast<uint32_t>(params.Get(key).AsInteger().value_or(absent));
}

// Fax data has no header, so rows of another width than Columns cannot be told apart.
ErrCode CheckColumns(const CPdfDictionary& params) {
  const int64_t columns = params.Get("Columns").AsInteger().value_or(FaxParams().columns);
  if (columns > 0 && columns <= FaxParams::kMaxColumns) return kOk;
  return Err_FailWith(kErrPdfBadDecodeParms,
                      Str_FormatA("/CCITTFaxDecode declares rows of %d pixels (Columns), but a row "
                                  "has 1 to %u",
                                  columns, FaxParams::kMaxColumns));
}

// A predictor adds a tag byte to each row, or keeps the size.
size_t PredictedSize(const PdfPredictorParams& predictor, size_t needed) {
  if (needed == 0 || predictor.predictor == 1) return needed;
  const uint64_t bits =
      uint64_t{predictor.columns} * predictor.colors * predictor.bits_per_component;
  const uint64_t row = std::max<uint64_t>((bits + 7) / 8, 1);
  const uint64_t tagged = predictor.predictor >= 10 ? row + 1 : row;
  return CheckedMul<size_t>((needed + row - 1) / row, tagged).value_or(0);
}

ErrCode DecodePredicted(const PdfFilterRecord& filter, ByteSpan input, Bytes* output,
                        size_t needed) {
  const PdfPredictorParams predictor = {
      GetCount(filter.params, "Predictor", 1), GetCount(filter.params, "Colors", 1),
      GetCount(filter.params, "BitsPerComponent", 8), GetCount(filter.params, "Columns", 1)};
  Bytes predicted;
  Bytes* const target = predictor.predictor == 1 ? output : &predicted;
  const size_t bound = PredictedSize(predictor, needed);
  const size_t limit = bound != 0 ? bound : kFltMaxOutput;
  const size_t start = target->size();
  ErrCode code =
      filter.kind == PdfFilterKind::kFlate
          ? Flt_FlateDecode(input, target, limit)
          : Flt_LzwDecode(input, target, GetCount(filter.params, "EarlyChange", 1) != 0, limit);
  code = Flt_OutcomeOfNeeded(code, bound, target->size() - start);
  RETURN_IF_FAILED(code);
  if (target == output) return code;
  const ErrCode undone = Pdf_DecodePredictor(predicted, predictor, output);
  RETURN_IF_FAILED(undone);
  return code != kOk ? code : undone;
}

ErrCode DecodeRunLength(ByteSpan input, Bytes* output, size_t needed) {
  const size_t start = output->size();
  const ErrCode code = Flt_RunLengthDecode(input, output, needed != 0 ? needed : kFltMaxOutput);
  return Flt_OutcomeOfNeeded(code, needed, output->size() - start);
}

std::string_view NameOf(PdfFilterKind kind) { return kFilterNames[static_cast<size_t>(kind)].name; }

std::string_view ParamsKey(const CPdfDictionary& dictionary) {
  return dictionary.Has("DecodeParms") ? "DecodeParms" : "DP";
}

// Fails for a list that we cannot undo.
ErrCode ReadKnownFilters(const CPdfDictionary& dictionary, PdfFilterList* filters) {
  std::span<const CPdfObject> names, params;
  const CPdfObject& params_entry = dictionary.Get(ParamsKey(dictionary));
  RETURN_IF_FAILED(ResolveList(dictionary.Get("Filter"), &names));
  RETURN_IF_FAILED(ResolveList(params_entry, &params));
  const bool is_ambiguous =
      params_entry.AsArray() && !params.empty() && !names.empty() && params.size() != names.size();
  if (is_ambiguous || names.size() > kMaxFilters) return kErrPdfBadDecodeParms;

  for (size_t i = 0; i < names.size(); ++i) {
    PdfFilterRecord& filter = filters->emplace_back();
    filter.kind = Pdf_FilterKindFromName(names[i].AsName().value_or(""));
    if (filter.kind == PdfFilterKind::kUnknown) return kErrPdfUnsupportedFilter;
    if (i >= params.size()) continue;
    const CPdfObject* entry = nullptr;
    RETURN_IF_FAILED(params[i].Dereference(&entry));
    if (entry->AsDictionary()) filter.params = *entry->AsDictionary();
  }
  return kOk;
}

ErrCode FailNaming(ErrCode code, const CPdfObject& filter) {
  std::string text;
  const CPdfValueWriter::Numberer numberer = [](CPdfIndirectObject* object) {
    return object->Location().number;
  };
  CPdfValueWriter(&text, numberer, {}).WriteValue(filter, true);
  Err_SetSubject(code, std::move(text));
  return code;
}

// Names the first filter that we do not know. When we know them all, their parameters are wrong.
ErrCode FailUndecodable(const CPdfDictionary& kept) {
  std::span<const CPdfObject> names;
  if (Err_Succeeded(ResolveList(kept.Get("Filter"), &names))) {
    for (const CPdfObject& name : names) {
      if (Pdf_FilterKindFromName(name.AsName().value_or("")) == PdfFilterKind::kUnknown)
        return FailNaming(kErrPdfUnsupportedFilter, name.Direct());
    }
  }
  return FailNaming(kErrPdfBadDecodeParms, kept.Get("Filter"));
}

// The entry and each of its members lead to a value.
ErrCode CheckResolves(const CPdfObject& entry) {
  std::span<const CPdfObject> list;
  RETURN_IF_FAILED(ResolveList(entry, &list));
  for (const CPdfObject& member : list) {
    const CPdfObject* direct = nullptr;
    RETURN_IF_FAILED(member.Dereference(&direct));
  }
  return kOk;
}

CPdfArray WithoutMember(std::span<const CPdfObject> list, size_t position) {
  CPdfArray rest;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i != position) rest.push_back(list[i]);
  }
  return rest;
}

// Fills `rest` with the stream's Filter and DecodeParms less the first Crypt entry, if there is
// one.
ErrCode TakeCryptEntry(const CPdfDictionary& dictionary, std::string_view params_key,
                       PdfCryptEntry* crypt, CPdfDictionary* rest) {
  std::span<const CPdfObject> names, params;
  RETURN_IF_FAILED(ResolveList(dictionary.Get("Filter"), &names));
  const auto position = std::ranges::find_if(names, [](const CPdfObject& name) {
    return Pdf_FilterKindFromName(name.AsName().value_or("")) == PdfFilterKind::kCrypt;
  });
  *crypt = {};
  if (position == names.end()) return kOk;

  const CPdfObject& params_entry = dictionary.Get(params_key);
  RETURN_IF_FAILED(ResolveList(params_entry, &params));
  const size_t index = position - names.begin();
  // A single dictionary belongs to the first filter.
  const bool is_list = params_entry.AsArray() != nullptr;
  if (is_list && !params.empty() && params.size() != names.size()) {
    Err_SetSubject(kErrPdfBadDecodeParms, "/Crypt");
    return kErrPdfBadDecodeParms;
  }
  const size_t own = is_list ? index : 0;
  if (own == index && own < params.size() && params[own].AsDictionary()) {
    crypt->params = *params[own].AsDictionary();
  }
  if (is_list && params.size() > 1) {
    rest->Set("DecodeParms", WithoutMember(params, index));
  } else if (!is_list && index != 0 && !params.empty()) {
    rest->Set("DecodeParms", params.front());
  }
  crypt->is_present = true;
  crypt->is_first = index == 0;
  if (names.size() > 1) rest->Set("Filter", WithoutMember(names, index));
  return kOk;
}

ErrCode DecodeKnownFilter(const PdfFilterRecord& filter, ByteSpan input, Bytes* output,
                          PdfDecodedImage* image, const PdfSampleBound& bound) {
  if (input.empty()) return kOk;
  switch (filter.kind) {
    case PdfFilterKind::kAsciiHex:
      return Flt_AsciiHexDecode(input, output);
    case PdfFilterKind::kAscii85:
      return Flt_Ascii85Decode(input, output);
    case PdfFilterKind::kRunLength:
      return DecodeRunLength(input, output, bound.bytes);
    case PdfFilterKind::kLzw:
    case PdfFilterKind::kFlate:
      return DecodePredicted(filter, input, output, bound.bytes);
    case PdfFilterKind::kCcittFax:
      return Flt_CcittDecode(input, output, Pdf_GetFaxParams(filter.params), kFltMaxOutput,
                             {bound.width, bound.height});
    case PdfFilterKind::kJbig2:
      return Pdf_DecodeJbig2(filter.params, input, output, image);
    case PdfFilterKind::kDct:
      return Pdf_DecodeDct(filter.params, input, output, image);
    case PdfFilterKind::kJpx:
      return Pdf_DecodeJpx(input, output, image);
    case PdfFilterKind::kCrypt:
      if (filter.params.Get("Name").AsName().value_or("Identity") != "Identity") {
        return kErrPdfUnknownCryptFilter;
      }
      AppendBytes(output, input);
      return kOk;
    default:
      return kErrPdfInvalidArgument;
  }
}

}  // namespace

FaxParams Pdf_GetFaxParams(const CPdfDictionary& params) {
  return {
      .k = ClampCast<int>(params.Get("K").AsInteger().value_or(0)),
      .columns = GetCount(params, "Columns", FaxParams().columns),
      .rows = GetCount(params, "Rows", 0),
      .end_of_line = params.Get("EndOfLine").AsBoolean() == true,
      .end_of_block = params.Get("EndOfBlock").AsBoolean() != false,
      .black_is_1 = params.Get("BlackIs1").AsBoolean() == true,
      .row_alignment = params.Get("EncodedByteAlign").AsBoolean() == true ? 8u : 1u,
  };
}

PdfFilterKind Pdf_FilterKindFromName(std::string_view name) {
  for (size_t kind = 0; kind < std::size(kFilterNames); ++kind) {
    if (name == kFilterNames[kind].name || name == kFilterNames[kind].abbreviation) {
      return static_cast<PdfFilterKind>(kind);
    }
  }
  return PdfFilterKind::kUnknown;
}

ErrCode Pdf_ReadFilterList(const CPdfDictionary& dictionary, PdfFilterList* filters,
                           PdfCryptEntry* crypt) {
  const std::string_view params_key = ParamsKey(dictionary);
  for (const std::string_view key : {std::string_view("Filter"), params_key}) {
    if (Err_Failed(CheckResolves(dictionary.Get(key)))) {
      Err_SetSubject(kErrPdfBadStructure, "/" + std::string(key));
      return kErrPdfBadStructure;
    }
  }
  CPdfDictionary without_crypt;
  if (crypt) {
    RETURN_IF_FAILED(TakeCryptEntry(dictionary, params_key, crypt, &without_crypt));
  }
  const CPdfDictionary& rest = crypt && crypt->is_present ? without_crypt : dictionary;
  filters->clear();
  if (Err_Succeeded(ReadKnownFilters(rest, filters))) return kOk;
  CPdfDictionary kept;
  const CPdfObject& names = rest.Get("Filter").Direct();
  const CPdfObject& params = rest.Get(ParamsKey(rest)).Direct();
  if (!names.IsNull()) kept.Set("Filter", names);
  if (!params.IsNull()) kept.Set("DecodeParms", params);
  *filters = {{PdfFilterKind::kUnknown, std::move(kept)}};
  return kOk;
}

void Pdf_WriteFilterList(const PdfFilterList& filters, CPdfDictionary* dictionary) {
  dictionary->Remove("DP");
  if (Pdf_IsUndecodable(filters)) {
    for (const std::string_view key : {"Filter", "DecodeParms"}) {
      const CPdfObject& kept = filters.front().params.Get(key);
      if (kept.IsNull()) {
        dictionary->Remove(key);
      } else {
        dictionary->Set(key, kept);
      }
    }
    return;
  }
  CPdfArray names, params;
  for (const PdfFilterRecord& filter : filters) {
    names.push_back(CPdfObject::Name(NameOf(filter.kind)));
    params.push_back(filter.params.empty() ? CPdfObject::Null() : CPdfObject(filter.params));
  }
  SetList(dictionary, "Filter", std::move(names));
  SetList(dictionary, "DecodeParms", std::move(params));
}

ErrCode Pdf_ReadFaxParams(const CPdfDictionary& params, FaxParams* fax) {
  RETURN_IF_FAILED(CheckColumns(params));
  *fax = Pdf_GetFaxParams(params);
  return kOk;
}

ErrCode Pdf_DecodeFilter(const PdfFilterRecord& filter, ByteSpan input, Bytes* output,
                         PdfDecodedImage* image, const PdfSampleBound& bound) {
  if (filter.kind == PdfFilterKind::kUnknown) return FailUndecodable(filter.params);
  if (filter.kind == PdfFilterKind::kCcittFax) RETURN_IF_FAILED(CheckColumns(filter.params));
  const ErrCode code = DecodeKnownFilter(filter, input, output, image, bound);
  if (code == kErrPdfBadDecodeParms) return FailNaming(code, CPdfObject::Name(NameOf(filter.kind)));
  return code;
}

ErrCode Pdf_EncodeFilter(const PdfFilterRecord& filter, ByteSpan input, Bytes* output,
                         const PdfEncodeParams& picture) {
  switch (filter.kind) {
    case PdfFilterKind::kAsciiHex:
      return Flt_AsciiHexEncode(input, output);
    case PdfFilterKind::kAscii85:
      return Flt_Ascii85Encode(input, output);
    case PdfFilterKind::kRunLength:
      return Flt_RunLengthEncode(input, output);
    case PdfFilterKind::kLzw:
      return Flt_LzwEncode(input, output);
    case PdfFilterKind::kFlate:
      return Flt_FlateEncode(input, output);
    case PdfFilterKind::kCcittFax:
      return Flt_CcittEncode(input, output, Pdf_GetFaxParams(filter.params));
    case PdfFilterKind::kDct:
      return Flt_DctEncode(input, output, picture.width, picture.height, picture.gray,
                           picture.quality);
    case PdfFilterKind::kJpx:
      return Flt_JpxEncode(input, output, picture.width, picture.height, picture.gray ? 1 : 3,
                           picture.quality);
    default:
      return kErrPdfInvalidArgument;
  }
}
