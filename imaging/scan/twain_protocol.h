#pragma once

// What this program uses of the TWAIN protocol.

#include <cstdint>

#include "base/win/windows.h"

namespace twain {

enum class Group : uint32_t { kControl = 1, kImage = 2 };

enum class Data : uint16_t {
  kEvent = 2,
  kIdentity = 3,
  kParent = 4,
  kPendingTransfers = 5,
  kUserInterface = 9,
  kNativeTransfer = 0x104,
};

enum class Message : uint16_t {
  kNone = 0,
  kGet = 1,
  kGetFirst = 4,
  kGetNext = 5,
  kReset = 7,
  kTransferReady = 0x101,
  kCloseRequest = 0x102,
  kCloseOk = 0x103,
  kOpenManager = 0x301,
  kCloseManager = 0x302,
  kOpenSource = 0x401,
  kCloseSource = 0x402,
  kDisableSource = 0x501,
  kEnableSource = 0x502,
  kProcessEvent = 0x601,
  kEndTransfer = 0x701,
};

enum class Result : uint16_t {
  kSuccess = 0,
  kFailure = 1,
  kCheckStatus = 2,
  kCancel = 3,
  kSourceEvent = 4,
  kNotSourceEvent = 5,
  kTransferDone = 6,
  kEndOfList = 7,
};

using Text = char[34];

#pragma pack(push, 2)

struct Identity {
  uint32_t id;
  uint16_t major_version;
  uint16_t minor_version;
  uint16_t language;
  uint16_t country;
  Text version_info;
  uint16_t protocol_major;
  uint16_t protocol_minor;
  uint32_t supported_groups;
  Text manufacturer;
  Text product_family;
  Text product_name;
};

struct UserInterface {
  uint16_t show;
  uint16_t modal;
  HWND parent;
};

struct Event {
  MSG* window_message;
  Message message;
};

struct PendingTransfers {
  uint16_t count;  // 0xFFFF: more, but how many is not known
  uint32_t end_of_job;
};

#pragma pack(pop)

static_assert(sizeof(Identity) == 156);

using Entry = Result(WINAPI*)(Identity* origin, Identity* destination, Group, Data, Message,
                              void* data);

}  // namespace twain
