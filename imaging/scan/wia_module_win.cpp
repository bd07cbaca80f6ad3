#include <algorithm>
#include <atomic>

#include "base/scope_exit.h"
#include "base/win/dispatch.h"
#include "base/win/scoped_com.h"
#include "imaging/scan/iqv_scan.h"
#include "imaging/scan/wia_protocol.h"

namespace {

constexpr ULONG kBandSize = 256 * 1024;

// Puts the bands of a transfer together. It is on the heap, since the service may keep it for a
// while after the transfer.
class CBandCollector final : public IWiaDataCallback {
 public:
  explicit CBandCollector(const ScanBitmapCallback& deliver) : deliver_(deliver) {}

  // Delivers the bitmap in hand, if there is one.
  void FinishPage() {
    if (bitmap_.empty()) return;
    deliver_(std::exchange(bitmap_, {}));
    ++page_count_;
  }
  size_t PageCount() const { return page_count_; }
  bool IsWhole() const { return expected_size_ != 0 && bitmap_.size() >= expected_size_; }

  HRESULT QueryInterface(REFIID id, void** object) override {
    *object = id == IID_IUnknown || id == wia::kDataCallback ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT BandedDataCallback(LONG message, LONG, LONG, LONG offset, LONG length, LONG, LONG,
                             BYTE* buffer) override {
    const ErrCode code = Err_Guard(ErrFacilityId::kScanner, [&] {
      if (message == IT_MSG_NEW_PAGE || message == IT_MSG_DATA_HEADER) FinishPage();
      if (message == IT_MSG_DATA_HEADER && buffer) {
        expected_size_ =
            std::max<LONG>(reinterpret_cast<WIA_DATA_CALLBACK_HEADER*>(buffer)->lBufferSize, 0);
      }
      if (message != IT_MSG_DATA) return kOk;
      if (offset < 0 || length < 0 || !buffer) return kErrScanFailed;
      bitmap_.resize(std::max(bitmap_.size(), size_t{0} + offset + length));
      std::copy_n(buffer, length, bitmap_.begin() + offset);
      return kOk;
    });
    return Err_Failed(code) ? E_FAIL : S_OK;
  }

 private:
  ~CBandCollector() = default;

  std::atomic<ULONG> references_ = 1;
  const ScanBitmapCallback& deliver_;
  Bytes bitmap_;
  size_t expected_size_ = 0;
  size_t page_count_ = 0;
};

PROPSPEC PropertyOf(PROPID id) {
  PROPSPEC property{PRSPEC_PROPID};
  property.propid = id;
  return property;
}

WString ReadText(IWiaPropertyStorage* properties, PROPID id) {
  const PROPSPEC property = PropertyOf(id);
  PROPVARIANT value{};
  const CScopeExit clear([&] { PropVariantClear(&value); });
  const bool has_text = SUCCEEDED(properties->ReadMultiple(1, &property, &value)) &&
                        value.vt == VT_BSTR && value.bstrVal;
  return has_text ? value.bstrVal : L"";
}

bool AskForMemoryBitmaps(IWiaItem* item) {
  const auto properties = Sys_QueryInterface<IWiaPropertyStorage>(item, wia::kPropertyStorage);
  GUID format = wia::kMemoryBitmap;
  const PROPSPEC names[] = {PropertyOf(WIA_IPA_TYMED), PropertyOf(WIA_IPA_FORMAT)};
  PROPVARIANT values[2] = {};
  values[0].vt = VT_I4;
  values[0].lVal = TYMED_CALLBACK;
  values[1].vt = VT_CLSID;
  values[1].puuid = &format;
  return properties &&
         SUCCEEDED(properties.Get()->WriteMultiple(std::size(names), names, values, WIA_IPA_FIRST));
}

bool UsesFeeder(IWiaItem* device) {
  const auto properties = Sys_QueryInterface<IWiaPropertyStorage>(device, wia::kPropertyStorage);
  const PROPSPEC property = PropertyOf(WIA_DPS_DOCUMENT_HANDLING_SELECT);
  PROPVARIANT value{};
  const CScopeExit clear([&] { PropVariantClear(&value); });
  return properties && SUCCEEDED(properties.Get()->ReadMultiple(1, &property, &value)) &&
         value.vt == VT_I4 && (value.lVal & FEEDER);
}

// A feeder is asked again until it is empty. S_FALSE when the user has cancelled.
HRESULT TransferItem(IWiaItem* item, bool from_feeder, const ScanBitmapCallback& deliver) {
  const auto transfer = Sys_QueryInterface<IWiaDataTransfer>(item, wia::kDataTransfer);
  if (!transfer || !AskForMemoryBitmaps(item)) return E_FAIL;
  const CScopedCom<CBandCollector> collector(new CBandCollector(deliver));
  for (;;) {
    const size_t before = collector.Get()->PageCount();
    WIA_DATA_TRANSFER_INFO info{.ulSize = sizeof(info), .ulBufferSize = kBandSize};
    const HRESULT result = transfer.Get()->idtGetBandedData(&info, collector.Get());
    if ((SUCCEEDED(result) && result != S_FALSE) || collector.Get()->IsWhole())
      collector.Get()->FinishPage();
    const size_t pages = collector.Get()->PageCount();
    if (result == WIA_ERROR_PAPER_EMPTY && pages > 0) return S_OK;
    if (result != S_OK || !from_feeder || pages == before) return result;
  }
}

}  // namespace

class CWiaModule {
 public:
  ErrCode Open() {
    CoCreateInstance(wia::kManagerClass, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                     wia::kManager, reinterpret_cast<void**>(manager_.Receive()));
    return manager_ ? kOk : kErrScanNoManager;
  }

  std::vector<WiaDeviceInfo> ListDevices() {
    std::vector<WiaDeviceInfo> devices;
    CScopedCom<IEnumWIA_DEV_INFO> list;
    if (FAILED(manager_.Get()->EnumDeviceInfo(WIA_DEVINFO_ENUM_LOCAL, list.Receive())) || !list)
      return devices;
    CScopedCom<IWiaPropertyStorage> device;
    for (ULONG fetched = 0; list.Get()->Next(1, device.Receive(), &fetched) == S_OK && device;) {
      const auto text = [&](PROPID id) { return ReadText(device.Get(), id); };
      devices.push_back({text(WIA_DIP_DEV_ID), text(WIA_DIP_VEND_DESC), text(WIA_DIP_DEV_DESC),
                         text(WIA_DIP_DEV_NAME), text(WIA_DIP_DRIVER_VERSION),
                         text(WIA_DIP_WIA_VERSION)});
    }
    return devices;
  }

  ErrCode Acquire(WStringView device_id, const ScanBitmapCallback& deliver) {
    CScopedCom<IWiaItem> device;
    if (FAILED(manager_.Get()->CreateDevice(CVariant(device_id).Get().bstrVal, device.Receive())) ||
        !device) {
      return kErrScanFailed;
    }
    LONG count = 0;
    IWiaItem** chosen = nullptr;
    HRESULT result = device.Get()->DeviceDlg(nullptr, 0, WIA_INTENT_NONE, &count, &chosen);
    std::vector<CScopedCom<IWiaItem>> items;
    for (LONG i = 0; chosen && i < count; ++i) items.emplace_back(chosen[i]);
    CoTaskMemFree(chosen);

    const bool from_feeder = UsesFeeder(device.Get());
    for (const auto& item : items) {
      if (result != S_FALSE && SUCCEEDED(result))
        result = TransferItem(item.Get(), from_feeder, deliver);
    }
    return FAILED(result) ? kErrScanFailed : kOk;
  }

 private:
  CComApartment apartment_;
  CScopedCom<IWiaDevMgr> manager_;
};

void ScanModuleDeleter::operator()(CWiaModule* module) const { delete module; }

ErrCode IQV_WiaOpen(WiaModulePtr* module) {
  WiaModulePtr opened(new CWiaModule);
  RETURN_IF_FAILED(opened->Open());
  *module = std::move(opened);
  return kOk;
}

std::vector<WiaDeviceInfo> IQV_WiaGetDevices(CWiaModule* module) {
  return module ? module->ListDevices() : std::vector<WiaDeviceInfo>();
}

ErrCode IQV_WiaAcquire(CWiaModule* module, WStringView device_id,
                       const ScanBitmapCallback& deliver) {
  if (!module) return kErrScanNoManager;
  return Err_Guard(ErrFacilityId::kScanner, [&] { return module->Acquire(device_id, deliver); });
}
