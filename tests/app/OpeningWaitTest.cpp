#include "app/GameState.h"
#include "app/OpeningWait.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// A clock that only the delays move, and the events due at each time.
struct FakeSdl {
  uint32_t now = 0;
  std::deque<std::pair<uint32_t, uint8_t>> events;  // due time, SDL event type
  int delays = 0;
  int taken = 0;
};
FakeSdl gSdl;

int fakePoll(SDL_Event* event) {
  if (gSdl.events.empty() || static_cast<int32_t>(gSdl.events.front().first - gSdl.now) > 0) return 0;
  event->type = gSdl.events.front().second;
  gSdl.events.pop_front();
  ++gSdl.taken;
  return 1;
}
uint32_t fakeTicks() { return gSdl.now; }
void fakeDelay(uint32_t milliseconds) {
  gSdl.now += milliseconds;
  ++gSdl.delays;
}

const OpeningWaitSource kFake = {&fakePoll, &fakeTicks, &fakeDelay};

}  // namespace

TEST(OpeningWait, EndsAtAPressOrAQuitAndHonoursTheQuit) {
  struct Case {
    std::vector<std::pair<uint32_t, uint8_t>> events;
    int delays;
    bool quit;
  };
  const Case cases[] = {
      {{}, 50, false},                                          // the whole five seconds
      {{{0, SDL_MOUSEMOTION}, {250, SDL_KEYDOWN}}, 4, false},   // ends within a step of the press
      {{{120, SDL_MOUSEBUTTONDOWN}}, 3, false},
      {{{0, SDL_ACTIVEEVENT}, {0, SDL_QUIT}, {0, SDL_KEYUP}}, 1, true},
  };
  for (const Case& c : cases) {
    GameState::reset();
    gSdl = FakeSdl();
    gSdl.now = 0xFFFFFF00u;  // across the wrap of the tick count
    for (const auto& event : c.events) gSdl.events.emplace_back(gSdl.now + event.first, event.second);
    const size_t queued = gSdl.events.size();
    EXPECT_EQ(waitOnOpeningScreen(kFake), c.quit);
    EXPECT_EQ(gSdl.delays, c.delays);
    EXPECT_EQ(GameState::isQuitting(), c.quit);
    EXPECT_EQ(static_cast<size_t>(gSdl.taken), queued) << "every event is taken";
  }
  GameState::reset();
}
