#pragma once

#include <map>
#include <optional>

#include "base/types.h"

// A language file: UTF-16 text with header lines ($key=value) and string lines
// ("English text"="translation").
class CLangFile {
 public:
  using Pairs = std::map<WString, WString, std::less<>>;

  explicit CLangFile(WString path) : path_(std::move(path)) {}

  // Reads the header, and the strings into `pairs` when that is given.
  void Read(Pairs* pairs);

  std::optional<uint32_t> Id() const { return id_; }
  const WString& Name() const { return name_; }
  const WString& ProductId() const { return product_id_; }

 private:
  void ReadHeaderLine(WStringView line);

  WString path_;
  std::optional<uint32_t> id_;
  WString name_;
  WString product_id_;
};
