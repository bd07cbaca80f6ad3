#pragma once

#include <span>

#include "base/win/registry_key.h"

struct DriverValue;

// What to do with a saved PDF file.
struct ResultViewer {
  // The file to start for a result, and its parameters.
  std::pair<WString, WString> CommandFor(const WString& result) const;

  // None: the application that is associated with the file.
  std::optional<WString> application;
  WString parameters;
};

// The converter's settings for the driver, as its preferences object has stored them. Whatever is
// missing has its default.
class CDriverProfile {
 public:
  explicit CDriverProfile(CRegistryKey key) : key_(std::move(key)) {}

  // Writes the complete settings of a print job. The PDF file of a `further_job` of the same
  // document must not take the place of the first one's.
  void WriteJob(const CRegistryKey& job, WStringView document, bool further_job) const;
  // Nothing when results are not to be opened.
  std::optional<ResultViewer> GetViewer() const;

 private:
  void WriteSaveOptions(const CRegistryKey& job, WStringView document, bool further_job) const;
  void Copy(const CRegistryKey& job, std::span<const DriverValue> values) const;
  bool IsOn(const wchar_t* name, bool by_default) const;

  CRegistryKey key_;
};
