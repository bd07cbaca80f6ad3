#pragma once

#include "base/win/dispatch.h"

// A hidden Microsoft Word for the time of one run, on the thread that made this object.
class CWordConnection {
 public:
  CWordConnection();
  CWordConnection(const CWordConnection&) = delete;
  CWordConnection& operator=(const CWordConnection&) = delete;
  // Leaves Word running when the user has opened documents in it meanwhile.
  ~CWordConnection();

  bool IsAvailable() const { return static_cast<bool>(documents_); }
  ErrCode Convert(const WString& rtf_path, const WString& document_path);

 private:
  CComApartment apartment_;
  CDispatch application_;
  CDispatch documents_;
};

inline constexpr CLSID kWordApplicationClass = {0x000209FF, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
