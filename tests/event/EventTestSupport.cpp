/*
 * Puts the dispatcher, clock and modifier state into a known condition around each test, and
 * supplies the delivery loop and recording handler the tests observe events with. The SDL fixture
 * wraps the plain one: its set-up runs after the base's and its teardown before it.
 */
#include "EventTestSupport.h"

#include "event/EventDispatcher.h"
#include "event/EventTypes.h"

#include <SDL.h>

#include <cstdlib>

namespace qvtest {

void EventTest::SetUp() {
  EventDispatcher::reset();
  mSavedSource = EventTime::setSource([this] { return mNow; });
  SDL_SetModState(KMOD_NONE);
}

void EventTest::TearDown() {
  EventDispatcher::reset();
  EventTime::setSource(mSavedSource);
  SDL_SetModState(KMOD_NONE);
}

int EventTest::deliverDueEvents() {
  int delivered = 0;
  while (EventDispatcher::readyEventCount() > 0) {
    EXPECT_TRUE(EventDispatcher::processSingleEvent(nullptr));
    // A handler that posts a new event for each one it gets would otherwise hang the test.
    if (++delivered > 1000) {
      ADD_FAILURE() << "events keep coming";
      break;
    }
  }
  return delivered;
}

void SdlEventTest::SetUp() {
  EventTest::SetUp();
  // SDL picks its video driver during SDL_Init, so this must come first.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_NE(SDL_SetVideoMode(kWidth, kHeight, 0, SDL_SWSURFACE), nullptr) << SDL_GetError();
  SDL_SetModState(KMOD_NONE);
}

void SdlEventTest::TearDown() {
  SDL_Quit();
  EventTest::TearDown();
}

bool RecordingHandler::handleEvent(Event& event) {
  // The copy is taken before the action runs, so changes the action makes are not recorded.
  mSeen.push_back(event);
  if (mOrder) mOrder->push_back(mName);
  if (mAction) mAction(event);
  return mTakes;
}

std::vector<std::string> typeNames(const std::vector<Event>& events) {
  std::vector<std::string> names;
  for (const Event& event : events) names.push_back(eventTypeName(event.type));
  return names;
}

}  // namespace qvtest
