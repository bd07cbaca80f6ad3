#include "net/progress_scale.h"

#include <algorithm>

#include "net/wrl_errors.h"

void CProgressScale::Begin(uint64_t total_units) {
  constexpr uint64_t kUnitsForFinerSteps = 100'000;
  const uint64_t wanted_steps = total_units > kUnitsForFinerSteps ? 10'000 : 1'000;
  units_done_ = 0;
  units_per_step_ = std::max<uint64_t>(1, (total_units + wanted_steps - 1) / wanted_steps);
  progress_.Begin(static_cast<uint32_t>(total_units / units_per_step_));
}

ErrCode CProgressScale::Advance(uint64_t units) {
  const uint64_t reported = units_done_ / units_per_step_;
  units_done_ += units;
  const auto steps = static_cast<uint32_t>(units_done_ / units_per_step_ - reported);
  return steps == 0 || progress_.Step(steps) ? kOk : kErrNetCancelled;
}
