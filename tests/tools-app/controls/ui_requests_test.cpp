#include "tools-app/controls/prompts/ui_requests.h"

#include <gtest/gtest.h>

namespace {

// Stages that a page runs one after another are one wait to the user: a window usable before or
// between them would let Finish, Previous or Close end the run half done.
TEST(UiRequests, WorkersWithinAWaitKeepTheWindowDisabledBetweenThem) {
  CWindow frame;
  frame.CreateWith({.bounds = {0, 0, 200, 100}, .style = WS_POPUP});
  const CUiRequestHost requests(frame.Handle());
  std::vector<bool> enabled;
  {
    const CScopedWait wait;
    enabled.push_back(frame.IsEnabled());
    App_RunWorker([&] { App_RunOnUiThread([&] { enabled.push_back(frame.IsEnabled()); }); });
    enabled.push_back(frame.IsEnabled());
    App_RunWorker([] {});
  }
  EXPECT_EQ(enabled, (std::vector{false, false, false}));
  EXPECT_TRUE(frame.IsEnabled());

  App_RunWorker([] {});
  EXPECT_TRUE(frame.IsEnabled());
}

}  // namespace
