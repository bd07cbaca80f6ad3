#include "converter/driver/driver_link.h"

#include <vector>

// After windows.h.
#include <shellapi.h>

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/win/scoped_handle.h"
#include "converter/driver/driver_keys.h"
#include "converter/printing/print_jobs.h"

namespace {

WString JobKeyPath(uint32_t job_id) { return Str_Format(L"%s\\Control\\%08x", kDriverKey, job_id); }

void DeleteJobKey(uint32_t job_id) {
  RegDeleteTreeW(HKEY_CURRENT_USER, JobKeyPath(job_id).c_str());
}

// A job's key is named by its number in eight hexadecimal digits.
bool IsJobKeyName(WStringView name) {
  return name.size() == 8 && name.find_first_not_of(L"0123456789abcdefABCDEF") == name.npos;
}

}  // namespace

void CDriverLink::ForgetUnendedJobs() {
  const WString control = Path_Join(kDriverKey, L"Control");
  CScopedRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, control.c_str(), 0, KEY_READ, key.Receive()) !=
      ERROR_SUCCESS)
    return;
  std::vector<WString> jobs;
  wchar_t name[MAX_PATH + 1];
  for (DWORD index = 0; RegEnumKeyW(key.Get(), index, name, std::size(name)) == ERROR_SUCCESS;
       ++index) {
    if (IsJobKeyName(name)) jobs.emplace_back(name);
  }
  for (const WString& job : jobs)
    RegDeleteTreeW(HKEY_CURRENT_USER, Path_Join(control, job).c_str());
}

CDriverLink::CDriverLink()
    : start_doc_message_(RegisterWindowMessageW(L"PDFQV3_StartDoc")),
      end_doc_message_(RegisterWindowMessageW(L"PDFQV3_EndDoc")),
      doc_saved_message_(RegisterWindowMessageW(L"PDFQV3_DocSaved")) {}

CDriverLink::~CDriverLink() {
  for (const uint32_t job_id : live_jobs_) DeleteJobKey(job_id);
}

bool CDriverLink::Announce(HWND window) {
  window_ = window;
  const auto key =
      CRegistryKey::Create(HKEY_CURRENT_USER, Path_Join(kDriverKey, L"Control\\Receips"));
  key.WriteNumber(L"WindowHandle", HandleToUlong(window));
  return static_cast<bool>(key);
}

std::optional<LRESULT> CDriverLink::OnMessage(UINT message, LPARAM job_id, CPrintJobs* jobs) {
  if (message == start_doc_message_) return OnStartDoc(static_cast<uint32_t>(job_id), jobs);
  if (message == end_doc_message_) {
    if (jobs) jobs->OnJobEnded();
  } else if (message == doc_saved_message_) {
    OnDocSaved(static_cast<uint32_t>(job_id));
  } else {
    return std::nullopt;
  }
  return TRUE;
}

bool CDriverLink::OnStartDoc(uint32_t job_id, CPrintJobs* jobs) {
  const std::optional<CPrintJobs::NextJob> job = jobs ? jobs->DescribeNextJob() : std::nullopt;
  if (!job) return false;
  const auto key = CRegistryKey::Create(HKEY_CURRENT_USER, JobKeyPath(job_id));
  if (!key) return false;
  live_jobs_.insert(job_id);

  const CDriverProfile profile(CRegistryKey::OpenToRead(
      HKEY_CURRENT_USER, Path_Join(kDriverProfilesKey, kDriverProfileName)));
  profile.WriteJob(key, job->document, job->continues_workbook);
  viewer_ = profile.GetViewer();
  jobs->OnJobStarted();
  return true;
}

void CDriverLink::OnDocSaved(uint32_t job_id) {
  if (live_jobs_.erase(job_id) == 0) return;
  const WString result = CRegistryKey::OpenToRead(HKEY_CURRENT_USER, JobKeyPath(job_id))
                             .ReadText(L"Result.FileName")
                             .value_or(L"");
  DeleteJobKey(job_id);
  // No file's name holds a quote, and one would end the quoted parameter.
  if (!viewer_ || result.empty() || result.find('"') != result.npos) return;
  const auto [file, parameters] = viewer_->CommandFor(result);
  ShellExecuteW(window_, L"open", file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                nullptr, SW_SHOWNORMAL);
}
