#pragma once

#include <chrono>
#include <string>

#include "net/server_reply.h"
#include "net/socket/tcp_socket.h"

// The client's side of an FTP control connection. Each reply has the time limit as a whole,
// however slowly its lines come.
class CFtpControl {
 public:
  explicit CFtpControl(std::chrono::milliseconds timeout) : socket_(timeout), timeout_(timeout) {}

  // Connects and takes the server's greeting.
  ErrCode Connect(const std::string& host, uint16_t port);
  // Sends the command and reads its reply. The caller keeps line breaks out of it.
  ErrCode Command(std::string_view command);
  ErrCode ReadReply();
  // The last reply; none when the command or its reply did not get through.
  const ServerReply& Reply() const { return reply_; }
  // Whether the last reply lists `feature` on a line of its own, as a reply to FEAT does.
  bool ListsFeature(std::string_view feature) const;

  // Readies the data connection of the next transfer command. A passive one goes to the server
  // of the control connection, whatever address its reply names: a server behind a router may
  // name one of the inside, and one that names another host would have the file go there.
  ErrCode OpenData(bool passive, CTcpSocket* data);
  // Once the transfer command has been accepted: an active connection is taken then, only from
  // the server of the control connection. Another host that connects is named in `other`.
  ErrCode AcceptData(bool passive, CTcpSocket* data, std::string* other) {
    return passive ? kOk : data->Accept(socket_.PeerAddress(), other);
  }

 private:
  ErrCode OpenPassive(CTcpSocket* data);
  ErrCode OpenActive(CTcpSocket* data);

  CTcpSocket socket_;
  std::chrono::milliseconds timeout_;
  std::string input_;
  ServerReply reply_;
  // The lines of the last reply as they came.
  std::string reply_text_;
};
