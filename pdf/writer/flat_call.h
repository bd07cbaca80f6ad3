#pragma once

#include <type_traits>

#include "pdf/writer/pdfw_errors.h"

// The frame of every flat function: refuses a null handle and lets no exception out. `work` may
// return nothing.
template <typename Work>
ErrCode Wrt_Call(const void* handle, Work&& work) {
  if (!handle) return kErrWrtInvalidArgument;
  return Err_Guard(ErrFacilityId::kWriter, [&]() -> ErrCode {
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      return kOk;
    } else {
      return static_cast<ErrCode>(work());
    }
  });
}
