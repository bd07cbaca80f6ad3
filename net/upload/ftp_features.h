#pragma once

#include <string>

#include "base/error.h"

// Whether the FTP server at `host` takes path names in UTF-8, as it announces by listing UTF8 in
// its reply to FEAT. A server that does not answer the question takes them in the code page it
// was set up with. Fails only when the server cannot be reached, or does not greet within the
// time limit.
ErrCode Net_FtpServerTakesUtf8(const std::string& host, uint16_t port, uint32_t timeout_ms,
                               bool* utf8);
