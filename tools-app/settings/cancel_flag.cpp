#include "tools-app/settings/cancel_flag.h"

#include <atomic>

namespace {

std::atomic<bool> cancel_flag = false;

}  // namespace

bool App_IsCancelled() { return cancel_flag; }

void App_SetCancelled(bool cancelled) { cancel_flag = cancelled; }
