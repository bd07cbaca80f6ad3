// A WIA device manager with one device, "Sheetfed". Its feeder sends two sheets in bands and then
// jams in the middle of a third.

#include <algorithm>
#include <utility>

#include "imaging/scan/wia_protocol.h"
#include "tests/scanners/test_sheets.h"

#define NOT_USED(name, ...) \
  HRESULT name(__VA_ARGS__) override { return E_NOTIMPL; }

namespace {

// There is one object of each class, which lives as long as the library.
template <typename Interface>
struct CSingle : Interface {
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = this;
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
};

struct CProperties
    : CSingle<IWiaPropertyStorage>{
          HRESULT ReadMultiple(ULONG, const PROPSPEC* names, PROPVARIANT* values)
              override{if (names->propid == WIA_DPS_DOCUMENT_HANDLING_SELECT){values->vt = VT_I4;
values->lVal = FEEDER;
}  // namespace
else if (names->propid == WIA_DIP_DEV_NAME || names->propid == WIA_DIP_DEV_ID) {
  values->vt = VT_BSTR;
  values->bstrVal = SysAllocString(names->propid == WIA_DIP_DEV_ID ? L"id" : L"Sheetfed");
}
return S_OK;
}
HRESULT WriteMultiple(ULONG, const PROPSPEC*, const PROPVARIANT* values, PROPID) override {
  return values[0].lVal == TYMED_CALLBACK && *values[1].puuid == wia::kMemoryBitmap ? S_OK
                                                                                    : E_INVALIDARG;
}
NOT_USED(DeleteMultiple, ULONG, const PROPSPEC*)
NOT_USED(ReadPropertyNames, ULONG, const PROPID*, LPOLESTR*)
NOT_USED(WritePropertyNames, ULONG, const PROPID*, const LPOLESTR*)
NOT_USED(DeletePropertyNames, ULONG, const PROPID*)
NOT_USED(Commit, DWORD)
NOT_USED(Revert)
NOT_USED(Enum, IEnumSTATPROPSTG**)
NOT_USED(SetTimes, const FILETIME*, const FILETIME*, const FILETIME*)
NOT_USED(SetClass, REFCLSID)
NOT_USED(Stat, STATPROPSETSTG*)
NOT_USED(GetPropertyAttributes, ULONG, PROPSPEC*, ULONG*, PROPVARIANT*)
NOT_USED(GetCount, ULONG*)
NOT_USED(GetPropertyStream, GUID*, IStream**)
NOT_USED(SetPropertyStream, GUID*, IStream*)
}
properties;

struct CTransfer : CSingle<IWiaDataTransfer> {
  HRESULT idtGetBandedData(PWIA_DATA_TRANSFER_INFO, IWiaDataCallback* callback) override {
    constexpr size_t kBand = 1000;
    const bool jams = ++sheet == 3;
    Bytes bitmap = MakeSheet(sheet == 1 ? 24 : 8, true);
    WIA_DATA_CALLBACK_HEADER header{sizeof(header), wia::kMemoryBitmap,
                                    static_cast<LONG>(bitmap.size()), 1};
    callback->BandedDataCallback(IT_MSG_DATA_HEADER, 0, 0, 0, 0, 0, sizeof(header),
                                 reinterpret_cast<BYTE*>(&header));
    for (size_t at = 0; at < bitmap.size(); at += kBand) {
      callback->BandedDataCallback(IT_MSG_DATA, 0, 0, at, std::min(kBand, bitmap.size() - at), 0, 0,
                                   &bitmap[at]);
      if (jams) return WIA_ERROR_PAPER_JAM;
    }
    return S_OK;
  }
  NOT_USED(idtGetData, LPSTGMEDIUM, IWiaDataCallback*)
  NOT_USED(idtQueryGetData, WIA_FORMAT_INFO*)
  NOT_USED(idtEnumWIA_FORMAT_INFO, IEnumWIA_FORMAT_INFO**)
  NOT_USED(idtGetExtendedTransferInfo, PWIA_EXTENDED_TRANSFER_INFO)

  int sheet = 0;
} transfer;

struct CItem : CSingle<IWiaItem>{HRESULT QueryInterface(REFIID id, void** object) override{
                   if (id == wia::kPropertyStorage) return properties.QueryInterface(id, object);
return id == wia::kDataTransfer ? transfer.QueryInterface(id, object)
                                : CSingle::QueryInterface(id, object);
}
HRESULT DeviceDlg(HWND, LONG, LONG, LONG* count, IWiaItem*** chosen) override {
  *count = 1;
  *chosen = static_cast<IWiaItem**>(CoTaskMemAlloc(sizeof(IWiaItem*)));
  **chosen = this;
  transfer.sheet = 0;
  return S_OK;
}
NOT_USED(GetItemType, LONG*)
NOT_USED(AnalyzeItem, LONG)
NOT_USED(EnumChildItems, IEnumWiaItem**)
NOT_USED(DeleteItem, LONG)
NOT_USED(CreateChildItem, LONG, BSTR, BSTR, IWiaItem**)
NOT_USED(EnumRegisterEventInfo, LONG, const GUID*, IEnumWIA_DEV_CAPS**)
NOT_USED(FindItemByName, LONG, BSTR, IWiaItem**)
NOT_USED(DeviceCommand, LONG, const GUID*, IWiaItem**)
NOT_USED(GetRootItem, IWiaItem**)
NOT_USED(EnumDeviceCapabilities, LONG, IEnumWIA_DEV_CAPS**)
NOT_USED(DumpItemData, BSTR*)
NOT_USED(DumpDrvItemData, BSTR*)
NOT_USED(DumpTreeItemData, BSTR*)
NOT_USED(Diagnostic, ULONG, BYTE*)
}
item;

struct CDeviceList : CSingle<IEnumWIA_DEV_INFO> {
  HRESULT Next(ULONG, IWiaPropertyStorage** device, ULONG* fetched) override {
    *fetched = !std::exchange(listed, true);
    *device = *fetched ? &properties : nullptr;
    return *fetched ? S_OK : S_FALSE;
  }
  NOT_USED(Skip, ULONG)
  NOT_USED(Reset)
  NOT_USED(Clone, IEnumWIA_DEV_INFO**)
  NOT_USED(GetCount, ULONG*)

  bool listed = false;
} devices;

struct CManager : CSingle<IWiaDevMgr>{HRESULT EnumDeviceInfo(LONG, IEnumWIA_DEV_INFO** list)
                                          override{devices.listed = false;
*list = &devices;
return S_OK;
}
HRESULT CreateDevice(BSTR id, IWiaItem** root) override {
  *root = WStringView(id) == L"id" ? &item : nullptr;
  return *root ? S_OK : E_INVALIDARG;
}
NOT_USED(SelectDeviceDlg, HWND, LONG, LONG, BSTR*, IWiaItem**)
NOT_USED(SelectDeviceDlgID, HWND, LONG, LONG, BSTR*)
NOT_USED(GetImageDlg, HWND, LONG, LONG, LONG, IWiaItem*, BSTR, GUID*)
NOT_USED(RegisterEventCallbackProgram, LONG, BSTR, const GUID*, BSTR, BSTR, BSTR, BSTR)
NOT_USED(RegisterEventCallbackInterface, LONG, BSTR, const GUID*, IWiaEventCallback*, IUnknown**)
NOT_USED(RegisterEventCallbackCLSID, LONG, BSTR, const GUID*, const GUID*, BSTR, BSTR, BSTR)
NOT_USED(AddDeviceDlg, HWND, LONG)
}
manager;

struct CFactory : CSingle<IClassFactory>{HRESULT CreateInstance(IUnknown*, REFIID id, void** object)
                                             override{return manager.QueryInterface(id, object);
}
NOT_USED(LockServer, BOOL)
}
factory;

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI
    DllGetClassObject(REFCLSID, REFIID id, void** object) {
  return factory.QueryInterface(id, object);
}
