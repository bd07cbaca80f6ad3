// A TWAIN manager. "Flatbed" gives three sheets, "Feeder" jams after two, and the user closes the
// dialog of "Closed". A call out of the protocol's order fails.

#include <cstring>

#include "imaging/scan/twain_protocol.h"
#include "tests/scanners/test_sheets.h"

namespace {

using twain::Data;
using twain::Message;
using twain::Result;

enum class State { kLoaded, kManagerOpen, kSourceOpen, kEnabled, kReady, kTransferring };

constexpr std::string_view kSources[] = {"Flatbed", "Feeder", "Closed"};
constexpr int kSheetBits[] = {1, 8, 24};

State state = State::kLoaded;
size_t listed = 0;
std::string source;
size_t sheet = 0;

Result Move(State from, State to) {
  if (state != from) return Result::kFailure;
  state = to;
  return Result::kSuccess;
}

Result List(twain::Identity* identity) {
  if (listed == std::size(kSources)) return Result::kEndOfList;
  // The family fills its field, without an end.
  std::memset(identity->product_family, 'f', sizeof(identity->product_family));
  std::strcpy(identity->manufacturer, "Caf\xE9 Optics");
  kSources[listed++].copy(identity->product_name, sizeof(identity->product_name));
  return Result::kSuccess;
}

Result Transfer(HGLOBAL* handle) {
  if ((source == "Feeder" && sheet == 2) ||
      Move(State::kReady, State::kTransferring) != Result::kSuccess) {
    return Result::kFailure;
  }
  const Bytes bitmap = MakeSheet(kSheetBits[sheet++]);
  *handle = GlobalAlloc(GMEM_MOVEABLE, bitmap.size());
  std::memcpy(GlobalLock(*handle), bitmap.data(), bitmap.size());
  GlobalUnlock(*handle);
  return Result::kTransferDone;
}

}  // namespace

extern "C" __declspec(dllexport) Result WINAPI
    DSM_Entry(twain::Identity*, twain::Identity*, twain::Group, Data, Message message, void* data) {
  switch (message) {
    case Message::kOpenManager:
      return Move(State::kLoaded, State::kManagerOpen);
    case Message::kCloseManager:
      return Move(State::kManagerOpen, State::kLoaded);
    case Message::kGetFirst:
      listed = 0;
      [[fallthrough]];
    case Message::kGetNext:
      return List(static_cast<twain::Identity*>(data));
    case Message::kOpenSource:
      source = static_cast<twain::Identity*>(data)->product_name;
      sheet = 0;
      return Move(State::kManagerOpen, State::kSourceOpen);
    case Message::kCloseSource:
      return Move(State::kSourceOpen, State::kManagerOpen);
    case Message::kEnableSource:
      return Move(State::kSourceOpen, State::kEnabled);
    case Message::kDisableSource:
      return Move(State::kEnabled, State::kSourceOpen);
    case Message::kProcessEvent:
      static_cast<twain::Event*>(data)->message =
          source == "Closed" ? Message::kCloseRequest : Message::kTransferReady;
      if (source != "Closed") Move(State::kEnabled, State::kReady);
      return Result::kSourceEvent;
    case Message::kGet:
      return Transfer(static_cast<HGLOBAL*>(data));
    case Message::kEndTransfer:
      static_cast<twain::PendingTransfers*>(data)->count = std::size(kSheetBits) - sheet;
      return Move(State::kTransferring,
                  sheet == std::size(kSheetBits) ? State::kEnabled : State::kReady);
    case Message::kReset:
      return Move(State::kReady, State::kEnabled);
    default:
      return Result::kFailure;
  }
}
