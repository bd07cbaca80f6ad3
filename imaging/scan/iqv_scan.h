#pragma once

// Scanners and cameras, through TWAIN and WIA. A module stays on the thread that opened it.

#include <functional>
#include <memory>

#include "imaging/core/iqv_types.h"

inline constexpr ErrCode kErrScanNoManager =
    Err_Make(ErrFacilityId::kScanner, ErrCommon::kInitFailed);
inline constexpr ErrCode kErrScanFailed = Err_Make(ErrFacilityId::kScanner, ErrCommon::kFailure);
inline constexpr ErrCode kErrScanBadBitmap =
    Err_Make(ErrFacilityId::kScanner, ErrCommon::kFileCorrupted);

// Gets each picture as a packed device-independent bitmap, which lasts as long as the call.
using ScanBitmapCallback = std::function<void(ByteSpan bitmap)>;

// kErrScanBadBitmap for a bitmap that is not whole.
ErrCode IQV_DecodeScannedBitmap(ByteSpan bitmap, ImagePagePtr* page);

class CTwainModule;
class CWiaModule;

struct ScanModuleDeleter {
  void operator()(CTwainModule* module) const;
  void operator()(CWiaModule* module) const;
};
using TwainModulePtr = std::unique_ptr<CTwainModule, ScanModuleDeleter>;
using WiaModulePtr = std::unique_ptr<CWiaModule, ScanModuleDeleter>;

// The texts are in the ANSI code page.
struct TwainSourceInfo {
  uint32_t id = 0;  // valid while the manager is open
  std::string manufacturer;
  std::string product_family;
  std::string product_name;
};

struct WiaDeviceInfo {
  WString device_id;
  WString vendor_description;
  WString device_description;
  WString device_name;
  WString driver_version;
  WString wia_version;
};

// An acquisition shows the source's own dialog and lasts until the transfer has ended. One that the
// user closes or cancels succeeds; after a failure, the pictures before it have been delivered.

ErrCode IQV_TwainOpenManager(TwainModulePtr* module);
std::vector<TwainSourceInfo> IQV_TwainGetSources(CTwainModule* module);
ErrCode IQV_TwainAcquire(CTwainModule* module, uint32_t source_id,
                         const ScanBitmapCallback& deliver);

ErrCode IQV_WiaOpen(WiaModulePtr* module);
std::vector<WiaDeviceInfo> IQV_WiaGetDevices(CWiaModule* module);
ErrCode IQV_WiaAcquire(CWiaModule* module, WStringView device_id,
                       const ScanBitmapCallback& deliver);
