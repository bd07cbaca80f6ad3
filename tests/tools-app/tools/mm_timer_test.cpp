#include <gtest/gtest.h>

#include <atomic>

#include "tools-app/tools/mm_timer.h"

namespace {

struct Events {
  std::atomic<int> count = 0;
  std::atomic<bool> inside = false;
  std::atomic<DWORD> thread = 0;
  CMmTimer* timer = nullptr;
};

intptr_t Count(void* user_data, UINT /*message*/, CMmTimer* timer, DWORD_PTR /*parameter*/) {
  auto& events = *static_cast<Events*>(user_data);
  events.inside = true;
  events.thread = GetCurrentThreadId();
  events.timer = timer;
  ++events.count;
  Sleep(5);
  events.inside = false;
  return 0;
}

TEST(MmTimer, PeriodicFiresUntilStoppedAndOneShotOnce) {
  Events events;
  CMmTimer timer;
  timer.SetCallback(Count, &events);
  ASSERT_TRUE(timer.Start(2, false));
  Sleep(100);
  EXPECT_TRUE(Tool_KillTimer(timer));
  EXPECT_FALSE(events.inside);
  const int fired = events.count;
  EXPECT_GT(fired, 3);
  EXPECT_NE(events.thread, GetCurrentThreadId());
  EXPECT_EQ(events.timer, &timer);
  Sleep(30);
  EXPECT_EQ(events.count, fired);

  EXPECT_FALSE(timer.IsRunning());
  EXPECT_FALSE(Tool_KillTimer(timer));
  ASSERT_TRUE(timer.Start(2, true));
  Sleep(60);
  EXPECT_EQ(events.count, fired + 1);
  timer.Stop();
}

TEST(MmTimer, ARefusedStartChangesNothingAndNoCallbackIsHarmless) {
  CMmTimer timer;
  EXPECT_FALSE(timer.Start(0xFFFFFFFF, false));
  EXPECT_FALSE(timer.IsRunning());
  ASSERT_TRUE(timer.Start(1, false));
  Sleep(20);
  EXPECT_TRUE(Tool_KillTimer(timer));
}

}  // namespace
