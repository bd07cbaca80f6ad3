#include "base/scope_exit.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/scoped_handle.h"
#include "imaging/scan/iqv_scan.h"
#include "imaging/scan/twain_protocol.h"

using twain::Data;
using twain::Group;
using twain::Message;
using twain::Result;

namespace {

constexpr uint16_t kLanguageEnglish = 13;
constexpr uint16_t kCountryUsa = 1;
constexpr size_t kMaxSources = 1024;

// The old manager lies in the Windows folder, and is a 32-bit library on most systems.
CScopedLibrary LoadManager() {
  if (CScopedLibrary manager = Sys_LoadSystemLibrary(L"TWAINDSM.DLL")) return manager;
  wchar_t windows[MAX_PATH] = {};
  if (GetSystemWindowsDirectoryW(windows, MAX_PATH) == 0) return {};
  return CScopedLibrary(LoadLibraryExW(Path_Join(windows, L"TWAIN_32.DLL").c_str(), nullptr,
                                       LOAD_LIBRARY_SEARCH_SYSTEM32));
}

}  // namespace

class CTwainModule {
 public:
  ~CTwainModule() {
    if (open_) CallWithWindow(Message::kCloseManager);
  }

  ErrCode Open() {
    library_ = LoadManager();
    if (library_) entry_ = Sys_GetFunction<twain::Entry>(library_.Get(), "DSM_Entry");
    if (!entry_) return kErrScanNoManager;
    window_.Reset(CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr));
    open_ = window_ && CallWithWindow(Message::kOpenManager) == Result::kSuccess;
    return open_ ? kOk : kErrScanNoManager;
  }

  std::vector<TwainSourceInfo> ListSources() {
    sources_.clear();
    std::vector<TwainSourceInfo> infos;
    for (Message message = Message::kGetFirst; sources_.size() < kMaxSources;
         message = Message::kGetNext) {
      twain::Identity source{};
      if (Call(nullptr, Data::kIdentity, message, &source) != Result::kSuccess) break;
      // A manager need not number its sources before they are opened.
      infos.push_back({static_cast<uint32_t>(sources_.size()),
                       std::string(Str_FromBuffer(source.manufacturer)),
                       std::string(Str_FromBuffer(source.product_family)),
                       std::string(Str_FromBuffer(source.product_name))});
      sources_.push_back(source);
    }
    return infos;
  }

  ErrCode Acquire(uint32_t source_id, const ScanBitmapCallback& deliver) {
    if (source_id >= sources_.size()) return kErrScanFailed;
    twain::Identity source = sources_[source_id];
    if (Call(nullptr, Data::kIdentity, Message::kOpenSource, &source) != Result::kSuccess)
      return kErrScanFailed;
    const CScopeExit close([&] { Call(nullptr, Data::kIdentity, Message::kCloseSource, &source); });

    twain::UserInterface dialog{true, false, window_.Get()};
    const Result enabled = Call(&source, Data::kUserInterface, Message::kEnableSource, &dialog);
    if (enabled == Result::kCancel) return kOk;
    if (enabled != Result::kSuccess && enabled != Result::kCheckStatus) return kErrScanFailed;
    const CScopeExit disable(
        [&] { Call(&source, Data::kUserInterface, Message::kDisableSource, &dialog); });
    return WaitForTransfer(&source) ? TransferAll(&source, deliver) : kOk;
  }

 private:
  Result Call(twain::Identity* source, Data kind, Message message, void* data) {
    const Group group = kind == Data::kNativeTransfer ? Group::kImage : Group::kControl;
    return entry_(&application_, source, group, kind, message, data);
  }

  Result CallWithWindow(Message message) {
    HWND window = window_.Get();
    return Call(nullptr, Data::kParent, message, &window);
  }

  // An enabled source sees every message of the thread first, and answers through one of them.
  // False when its dialog was closed.
  bool WaitForTransfer(twain::Identity* source) {
    PostMessageW(window_.Get(), WM_NULL, 0, 0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      twain::Event event{&message, Message::kNone};
      if (Call(source, Data::kEvent, Message::kProcessEvent, &event) != Result::kSourceEvent) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (event.message == Message::kTransferReady) return true;
      if (event.message == Message::kCloseRequest || event.message == Message::kCloseOk)
        return false;
    }
    return false;
  }

  ErrCode TransferAll(twain::Identity* source, const ScanBitmapCallback& deliver) {
    twain::PendingTransfers pending{.count = 1};
    const CScopeExit drop_rest([&] {
      if (pending.count != 0) Call(source, Data::kPendingTransfers, Message::kReset, &pending);
    });
    while (pending.count != 0) {
      CScopedResource<HGLOBAL, GlobalFree> bitmap;
      HGLOBAL handle = nullptr;
      const Result result = Call(source, Data::kNativeTransfer, Message::kGet, &handle);
      if (result == Result::kTransferDone) bitmap.Reset(handle);
      const bool ended = Call(source, Data::kPendingTransfers, Message::kEndTransfer, &pending) ==
                         Result::kSuccess;
      if (result != Result::kTransferDone) return result == Result::kCancel ? kOk : kErrScanFailed;

      const auto* bytes = static_cast<const uint8_t*>(GlobalLock(handle));
      const CScopeExit unlock([&] { GlobalUnlock(handle); });
      deliver({bytes, bytes ? GlobalSize(handle) : 0});
      if (!ended) return kErrScanFailed;
    }
    return kOk;
  }

  CScopedLibrary library_;
  CScopedResource<HWND, DestroyWindow> window_;
  twain::Entry entry_ = nullptr;
  bool open_ = false;
  twain::Identity application_{.major_version = 3,
                               .language = kLanguageEnglish,
                               .country = kCountryUsa,
                               .protocol_major = 1,
                               .protocol_minor = 9,
                               .supported_groups = static_cast<uint32_t>(Group::kControl) |
                                                   static_cast<uint32_t>(Group::kImage),
                               .manufacturer = {"Morvane Software"},
                               .product_family = {"PDF-Korrin"},
                               .product_name = {"PDF-Korrin"}};
  std::vector<twain::Identity> sources_;
};

void ScanModuleDeleter::operator()(CTwainModule* module) const { delete module; }

ErrCode IQV_TwainOpenManager(TwainModulePtr* module) {
  TwainModulePtr opened(new CTwainModule);
  RETURN_IF_FAILED(opened->Open());
  *module = std::move(opened);
  return kOk;
}

std::vector<TwainSourceInfo> IQV_TwainGetSources(CTwainModule* module) {
  return module ? module->ListSources() : std::vector<TwainSourceInfo>();
}

ErrCode IQV_TwainAcquire(CTwainModule* module, uint32_t source_id,
                         const ScanBitmapCallback& deliver) {
  if (!module) return kErrScanNoManager;
  return Err_Guard(ErrFacilityId::kScanner, [&] { return module->Acquire(source_id, deliver); });
}
