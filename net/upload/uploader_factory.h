#pragma once

#include "net/upload/inet_session.h"

// Creates the uploader for the scheme that the server text names, or else for the record's kind.
// `proxy` may be null.
ErrCode Net_CreateUploader(const WrlServerSettings& server, WrlAccessType access,
                           const WrlProxySettings* proxy, std::unique_ptr<CInetSession>* uploader);
