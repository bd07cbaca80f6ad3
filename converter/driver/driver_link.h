#pragma once

#include <set>

#include "converter/driver/driver_profile.h"

class CPrintJobs;

// The converter's side of the driver's protocol. The driver sends three registered messages for
// each print job, and reads the job's settings from a registry key that lives as long as the job.
class CDriverLink {
 public:
  CDriverLink();
  CDriverLink(const CDriverLink&) = delete;
  CDriverLink& operator=(const CDriverLink&) = delete;
  // Deletes the keys that are left: they hold passwords.
  ~CDriverLink();

  // Deletes the keys of jobs that a run which never ended left behind, with the passwords that
  // they hold. Only the user's one converter writes them, so none of them is in print.
  static void ForgetUnendedJobs();

  // Tells the driver where to send its messages.
  bool Announce(HWND window);
  // The answer, when the message is one of the driver's. `jobs` is null while nothing is printed.
  std::optional<LRESULT> OnMessage(UINT message, LPARAM job_id, CPrintJobs* jobs);

 private:
  bool OnStartDoc(uint32_t job_id, CPrintJobs* jobs);
  void OnDocSaved(uint32_t job_id);

  const UINT start_doc_message_;
  const UINT end_doc_message_;
  const UINT doc_saved_message_;
  HWND window_ = nullptr;
  std::set<uint32_t> live_jobs_;
  std::optional<ResultViewer> viewer_;
};
