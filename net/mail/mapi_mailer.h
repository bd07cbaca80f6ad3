#pragma once

#include "net/mail/mail_message.h"

// Hands the message to the user's mail client through Simple MAPI.
class CMapiMailer final : public CMailMessage {
 public:
  // kWrlSendWithDialog lets the user complete and send the message in the client.
  ErrCode Send(uint32_t flags) override;
};
