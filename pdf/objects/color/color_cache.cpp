#include "pdf/objects/color/color_cache.h"

#include "base/scope_exit.h"
#include "pdf/objects/save/value_writer.h"

namespace {

constexpr int kMaxDepth = 16;

}  // namespace

template <typename T, typename Create>
ErrCode CPdfColorCache::FindOrCreate(Table<T>* table, const CPdfObject& definition,
                                     const T** object, Create create) {
  if (depth_ == kMaxDepth) return kErrPdfBadValue;
  ++depth_;
  const CScopeExit leave([&] { --depth_; });

  std::string key;
  const CPdfValueWriter::Numberer identify = [&](CPdfIndirectObject* target) {
    return object_ids_.emplace(target, object_ids_.size()).first->second;
  };
  CPdfValueWriter(&key, identify, {}).WriteValue(definition);
  const auto [place, is_new] = table->try_emplace(std::move(key));
  Entry<T>& entry = place->second;
  if (is_new) entry.code = create(&entry.object);
  *object = entry.object.get();
  return entry.code;
}

const CPdfColorSpace* CPdfColorCache::GetColorSpaceByName(std::string_view name) {
  // Every other family needs parameters, and so fails without them.
  const CPdfColorSpace* space = nullptr;
  LoadColorSpace(CPdfArray{CPdfObject::Name(name)}, &space);
  return space;
}

ErrCode CPdfColorCache::LoadColorSpace(const CPdfObject& value, const CPdfColorSpace** space) {
  if (const auto name = value.AsName()) {
    *space = GetColorSpaceByName(*name);
    return *space ? kOk : kErrPdfBadColorSpace;
  }
  CPdfArray* definition = nullptr;
  RETURN_IF_FAILED(Pdf_ResolveAs(value, &definition));
  return FindOrCreate(&spaces_, value.Direct(), space, [&](std::unique_ptr<CPdfColorSpace>* made) {
    return CPdfColorSpace::CreateFromArray(*definition, this, made);
  });
}

ErrCode CPdfColorCache::FindOrCreateFunction(const CPdfObject& definition,
                                             const CPdfFunction** function) {
  return FindOrCreate(&functions_, definition, function, [&](std::unique_ptr<CPdfFunction>* made) {
    return CPdfFunction::Create(definition, this, made);
  });
}
