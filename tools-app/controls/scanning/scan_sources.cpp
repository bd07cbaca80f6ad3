#include "tools-app/controls/scanning/scan_sources.h"

#include <algorithm>

#include "base/text/unicode.h"
#include "tools-app/settings/app_errors.h"

namespace {

// Bytes count as signed, UTF-16 units as unsigned.
template <typename Text>
int32_t MakeSourceId(const Text& text) {
  uint32_t hash = 0;
  for (const auto c : text) hash = hash * 33 + static_cast<uint32_t>(c);
  return static_cast<int32_t>(hash);
}

}  // namespace

ErrCode CScanSources::Open() {
  entries_.clear();
  IQV_TwainOpenManager(&twain_);
  IQV_WiaOpen(&wia_);
  if (!twain_ && !wia_) return kErrAppImportNotInitialised;

  for (const TwainSourceInfo& source : IQV_TwainGetSources(twain_.get())) {
    entries_.push_back(
        {MakeSourceId(source.manufacturer + source.product_family + source.product_name + "TWAIN"),
         ScanSourceKind::kTwain, Str_AnsiToWide(source.product_name),
         Str_AnsiToWide(source.manufacturer), source.id});
  }
  for (const WiaDeviceInfo& device : IQV_WiaGetDevices(wia_.get())) {
    entries_.push_back(
        {MakeSourceId(device.device_description + device.device_name + device.driver_version +
                      device.vendor_description + device.wia_version + L"WIA"),
         ScanSourceKind::kWia, device.device_name, device.vendor_description, 0, device.device_id});
  }
  return entries_.empty() ? kErrAppNoImportSources : kOk;
}

const ScanSourceEntry* CScanSources::Select(int32_t id) const {
  if (entries_.empty()) return nullptr;
  const auto found = std::ranges::find(entries_, id, &ScanSourceEntry::id);
  return found == entries_.end() ? &entries_.front() : &*found;
}

ErrCode CScanSources::Acquire(const ScanSourceEntry& source, const Receiver& receive) {
  const ScanBitmapCallback deliver = [&](ByteSpan bitmap) {
    ImagePagePtr page;
    const ErrCode code = IQV_DecodeScannedBitmap(bitmap, &page);
    receive(code, std::move(page));
  };
  const ErrCode code = source.kind == ScanSourceKind::kTwain
                           ? IQV_TwainAcquire(twain_.get(), source.twain_id, deliver)
                           : IQV_WiaAcquire(wia_.get(), source.wia_id, deliver);
  return code == kErrScanFailed ? kErrAppImportFailed : code;
}
