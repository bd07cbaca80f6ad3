#include <cerrno>
#include <cstring>

#include "base/error_messages.h"
#include "base/io/file_system.h"

namespace {

constexpr ErrCode kErrGeneralFailure = Err_FromSystem(31);

constexpr std::pair<int, ErrCode> kErrors[] = {
    {ENOENT, kErrFileNotFound}, {ENOTDIR, kErrPathNotFound}, {EACCES, kErrAccessDenied},
    {EISDIR, kErrIsFolder},     {EEXIST, kErrFileExists},    {ENOSPC, kErrDiskFull},
    {EFBIG, kErrDiskFull},      {EIO, kErrGeneralFailure},   {ENAMETOOLONG, kErrNameTooLong},
};

}  // namespace

ErrCode Err_LastSystemError() {
  for (const auto& [number, code] : kErrors) {
    if (number == errno) return code;
  }
  return kErrGeneralFailure;
}

std::string Err_SystemMessage(uint32_t error) {
  for (const auto& [number, code] : kErrors) {
    if (Err_Number(code) == error) return std::strerror(number) + std::string("\r\n");
  }
  return {};
}
