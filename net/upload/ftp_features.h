#pragma once

#include <string>

#include "base/error.h"

// Whether the FTP server at `host` takes path names in UTF-8, as it announces by listing UTF8 in
// its reply to FEAT. A server that cannot be asked, or does not answer, takes them in the code
// page it was set up with.
bool Net_FtpServerTakesUtf8(const std::string& host, uint16_t port);
