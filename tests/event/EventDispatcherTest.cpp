/*
 * Drives the event dispatcher through its static queue, handler list and event map, with a test
 * clock that starts at 1000. Posting stamps an event with time and modifiers; processing delivers
 * one due event, first to the map and then to the handlers by priority until one takes it.
 * Recording handlers keep what they were offered, and several can share one list to show the order
 * among them. Much of the expected behaviour is checked by exact log lines, so where a log capture
 * starts decides which lines a test sees.
 */
#include "EventTestSupport.h"

#include "event/EventDispatcher.h"
#include "event/EventMap.h"
#include "event/EventTypes.h"
#include "event/KeyTable.h"
#include "support/LogCapture.h"
#include "util/TraceBack.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <sstream>

using qvtest::RecordingHandler;
using qvtest::typeNames;

namespace {

class EventDispatcherTest : public qvtest::EventTest {};

// The value i marks an event, so that two of the same type can be told apart after delivery.
Event withI(int32_t type, int32_t i, int32_t time = Event::kNoTime) {
  Event event(type);
  event.i = i;
  event.time = time;
  return event;
}

}  // namespace

TEST_F(EventDispatcherTest, HandlersAreOfferedEventsByPriority) {
  std::vector<std::string> order;
  RecordingHandler a("A", &order), b("B", &order), c("C", &order), d("D", &order), e("E", &order),
      odd("odd", &order);
  EventDispatcher::addHandler(&a, 2);
  EventDispatcher::addHandler(&b, 1);
  EventDispatcher::addHandler(&c, 0);
  EventDispatcher::addHandler(&d, 1);
  EventDispatcher::addHandler(&e, 2);
  EventDispatcher::addHandler(&odd, 3);  // stored, never offered anything
  EXPECT_EQ(odd.getPriority(), 3);
  EXPECT_EQ(d.getPriority(), 1);

  EventDispatcher::addEvent(Event(EvOpenConsole));
  EXPECT_EQ(deliverDueEvents(), 1);
  // Priority 0 comes first and 2 last, but ties differ: at priority 1 the later D goes before B,
  // while at priority 2 A and E keep the order in which they were added.
  EXPECT_EQ(order, (std::vector<std::string>{"C", "D", "B", "A", "E"}));
}

TEST_F(EventDispatcherTest, ATakenEventGoesNoFurtherButTheMapAlwaysSeesItFirst) {
  std::vector<std::string> order;
  RecordingHandler first("first", &order), taker("taker", &order, true), last("last", &order);
  EventDispatcher::addHandler(&first, 1);
  EventDispatcher::addHandler(&taker, 2);
  // Shares the taker's priority but was added after it, so it is next in line when the taker ends
  // the delivery.
  EventDispatcher::addHandler(&last, 2);

  class SeeingMap : public event::EventMap {
  public:
    explicit SeeingMap(std::vector<std::string>* order) : mOrder(order) {}
    // Notes the call and passes on the base class's answer, so that watching the map does not
    // change whether the event goes on to the handlers.
    bool handleEvent(Event& event) override {
      mOrder->push_back("map");
      return event::EventMap::handleEvent(event);
    }
    std::vector<std::string>* mOrder;
  } map(&order);
  EventDispatcher::setEventMap(&map);

  EventDispatcher::addEvent(Event(EvTogglePause));
  EXPECT_TRUE(EventDispatcher::processQueue());
  EXPECT_EQ(order, (std::vector<std::string>{"map", "first", "taker"}));
  EXPECT_TRUE(last.mSeen.empty());
}

TEST_F(EventDispatcherTest, AnEventNobodyTakesIsStillRemoved) {
  RecordingHandler idle("idle");
  EventDispatcher::addHandler(&idle, 2);
  event::EventMap map;
  EventDispatcher::setEventMap(&map);
  EventDispatcher::addEvent(Event(EvCloseConsole));
  // The result says that an event was worked off, not that somebody took it. Only the second call,
  // with the queue empty, returns false and logs the reason.
  EXPECT_TRUE(EventDispatcher::processQueue());
  EXPECT_FALSE(EventDispatcher::hasEvents());
  EXPECT_EQ(idle.mSeen.size(), 1u);
  qvtest::LogCapture log("E");
  EXPECT_FALSE(EventDispatcher::processQueue());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"No events to process."}));
}

TEST_F(EventDispatcherTest, EqualTimesKeepPostingOrderAndLatePostsFollowInTheSameFrame) {
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);
  bool posted = false;
  seen.mAction = [&](Event& event) {
    // The flag keeps the second key press from posting again, so exactly one event is added during
    // the deliveries.
    if (event.type == EvKeyPress && !posted) {
      posted = true;
      EventDispatcher::addEvent(Event(EvToggleConsole));  // due now, after those already due
    }
  };
  EventDispatcher::addEvent(withI(EvKeyPress, 1, 900));
  EventDispatcher::addEvent(withI(EvKeyRelease, 2, 900));
  EventDispatcher::addEvent(withI(EvKeyPress, 3, 800));
  EventDispatcher::addEvent(withI(EvKeyRelease, 4, 950));
  EXPECT_EQ(EventDispatcher::readyEventCount(), 4);
  // The clock stands at 1000, so all four are due and go by time: 800 (i 3), 900 (i 1), 900 (i 2),
  // 950 (i 4). The event posted during the first delivery is stamped 1000 and comes fifth, within
  // the same call.
  EXPECT_EQ(deliverDueEvents(), 5);
  EXPECT_EQ(typeNames(seen.mSeen),
            (std::vector<std::string>{"KeyPress", "KeyPress", "KeyRelease", "KeyRelease", "ToggleConsole"}));
  EXPECT_EQ(seen.mSeen[0].i, 3);
  EXPECT_EQ(seen.mSeen[1].i, 1);
  EXPECT_EQ(seen.mSeen[2].i, 2);
  EXPECT_EQ(seen.mSeen[3].i, 4);
  for (const Event& event : seen.mSeen) EXPECT_EQ(event.time, -1);  // handlers see it unstamped
}

TEST_F(EventDispatcherTest, AFutureEventWaitsForItsTime) {
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);
  // Due at 1000 + 500 = 1500. The queue then has events but none that are ready, two states that
  // hasEvents and readyEventCount tell apart.
  EventDispatcher::addEvent(withI(EvDoSetValue, 7, mNow + 500));
  EXPECT_TRUE(EventDispatcher::hasEvents());
  EXPECT_EQ(EventDispatcher::readyEventCount(), 0);
  {
    qvtest::LogCapture log("E");
    EXPECT_FALSE(EventDispatcher::processQueue());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"skipping: [Event: DoSetValue,time(1500),i(0x7)]"}));
  }
  EXPECT_TRUE(seen.mSeen.empty());

  // A due event behind the waiting one is delivered past it.
  EventDispatcher::addEvent(Event(EvOpenConsole));
  EXPECT_EQ(EventDispatcher::readyEventCount(), 1);
  EXPECT_EQ(deliverDueEvents(), 1);
  EXPECT_EQ(typeNames(seen.mSeen), (std::vector<std::string>{"OpenConsole"}));

  // At 1499 the event still waits and at 1500 it is delivered: an event is due once the clock
  // equals its time.
  mNow += 499;
  EXPECT_EQ(deliverDueEvents(), 0);
  mNow += 1;
  EXPECT_EQ(EventDispatcher::readyEventCount(), 1);
  EXPECT_EQ(deliverDueEvents(), 1);
  EXPECT_EQ(seen.mSeen.back().i, 7);
  EXPECT_FALSE(EventDispatcher::hasEvents());
}

TEST_F(EventDispatcherTest, QueueingStampsTimeAndModifiers) {
  qvtest::LogCapture log("E");
  // The modifiers are read when the event is queued, so they have to be held before posting. Shift
  // and caps lock together give the 0x3 in the log.
  SDL_SetModState(static_cast<SDLMod>(KMOD_LSHIFT | KMOD_CAPS));
  EventDispatcher::addEvent(Event(EvMouseDownLeft, "", "", 320, 240));
  Event withMod(EvMouseUpLeft);
  // An event that brings its own modifiers keeps them: the log shows 0x4 alone, without the held
  // shift and caps lock.
  withMod.mod = Event::kModAlt;
  EventDispatcher::addEvent(withMod);
  EventDispatcher::addEvent(Event(EvNop));
  EventDispatcher::printEventsToLog();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Adding Event to queue: [Event: MouseDownLeft,x(320),y(240),mod(0x3),time(1000)]",
                             "Adding Event to queue: [Event: MouseUpLeft,mod(0x4),time(1000)]",
                             "Nop Event; unhandled.",
                             "EventDispatcher::printEventsToLog():",
                             "[Event: MouseDownLeft,x(320),y(240),mod(0x3),time(1000)]",
                             "[Event: MouseUpLeft,mod(0x4),time(1000)]",
                         }));
  // The Nop event was logged and dropped instead of queued, which leaves the two mouse events.
  EXPECT_EQ(EventDispatcher::readyEventCount(), 2);
}

TEST_F(EventDispatcherTest, DeliveryLogsWhatHappened) {
  RecordingHandler taker("taker", nullptr, true);
  EventDispatcher::addHandler(&taker, 2);
  event::EventMap map;
  EventDispatcher::setEventMap(&map);
  EventDispatcher::addEvent(withI(EvKeyPress, 97, 1000));
  // Capturing starts after the event was posted, so the line about adding it is not among those
  // expected.
  qvtest::LogCapture log("E");
  deliverDueEvents();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "queue: [Event: KeyPress,time(1000),i(0x61)]",
                             "\tEventMap did not handle the event",
                             "\tEvent KeyPress handled by EventHandler",
                         }));
}

TEST_F(EventDispatcherTest, ContainersAreQueuedInOrder) {
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);
  const EventContainer events{Event(EvTogglePause), Event(EvNop), Event(EvExitGame)};
  qvtest::LogCapture log("E");
  EventDispatcher::addEvents(events);
  // The size is logged before the entries are looked at, so it counts the Nop that never reaches a
  // handler.
  EXPECT_EQ(log.lines().front(), "Got an EventContainer of size 3 to add");
  deliverDueEvents();
  EXPECT_EQ(typeNames(seen.mSeen), (std::vector<std::string>{"TogglePause", "ExitGame"}));
}

TEST_F(EventDispatcherTest, DirectDeliveryBypassesTheQueue) {
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);
  EventDispatcher::addEvent(Event(EvOpenConsole));
  SDL_SetModState(KMOD_RCTRL);
  // Carries no modifiers and a time far past the clock. Direct delivery does not wait for that
  // time; it clears it to -1 in the caller's own event and fills in the held control key.
  Event now(EvCloseConsole, "", "", 0, 0, 0, 0, 0.0f, "", 0, 4321);
  EXPECT_TRUE(EventDispatcher::processSingleEvent(&now));
  EXPECT_EQ(now.time, -1);
  EXPECT_EQ(now.mod, Event::kModControl);
  EXPECT_EQ(typeNames(seen.mSeen), (std::vector<std::string>{"CloseConsole"}));
  EXPECT_EQ(EventDispatcher::readyEventCount(), 1);  // the queued one is still waiting
}

TEST_F(EventDispatcherTest, TheTraceStackNamesTheEventInDelivery) {
  RecordingHandler seen("seen");
  EventDispatcher::addHandler(&seen, 2);
  std::string during;
  seen.mAction = [&](Event&) {
    std::ostringstream out;
    // The trace entry exists only while the event is being delivered, so it has to be printed from
    // inside the handler; afterwards the innermost entry is null again.
    TraceBack::innermost()->print(out);
    during = out.str();
  };
  EventDispatcher::addEvent(Event(EvScenarioWon));
  deliverDueEvents();
  EXPECT_EQ(during, "during Event ScenarioWon\n");
  EXPECT_EQ(TraceBack::innermost(), nullptr);
}

TEST_F(EventDispatcherTest, HandlersMayLeaveTheListDuringADelivery) {
  std::vector<std::string> order;
  RecordingHandler self("self", &order), victim("victim", &order), after("after", &order);
  // Removal takes effect at once: the victim is not offered even the event now in delivery. The
  // handler behind both must not be skipped as the list shrinks, so "after" appears once for each
  // of the two events.
  self.mAction = [&](Event&) {
    EventDispatcher::removeHandler(&self);
    EventDispatcher::removeHandler(&victim);
  };
  EventDispatcher::addHandler(&self, 2);
  EventDispatcher::addHandler(&victim, 2);
  EventDispatcher::addHandler(&after, 2);
  EventDispatcher::addEvent(Event(EvOpenConsole));
  EventDispatcher::addEvent(Event(EvCloseConsole));
  deliverDueEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"self", "after", "after"}));
}

TEST_F(EventDispatcherTest, AHandlerRegisteredTwiceIsOfferedTwiceAndRemovedOnce) {
  RecordingHandler twice("twice");
  EventDispatcher::addHandler(&twice, 2);
  EventDispatcher::addHandler(&twice, 2);
  EventDispatcher::addEvent(Event(EvOpenConsole));
  deliverDueEvents();
  EXPECT_EQ(twice.mSeen.size(), 2u);
  // One removal drops both registrations: the second event leaves the count at 2.
  EventDispatcher::removeHandler(&twice);
  EventDispatcher::addEvent(Event(EvOpenConsole));
  deliverDueEvents();
  EXPECT_EQ(twice.mSeen.size(), 2u);
}

TEST_F(EventDispatcherTest, TheQueueIsNotWorkedFromInsideADelivery) {
  RecordingHandler nested("nested");
  EventDispatcher::addHandler(&nested, 2);
  bool refused = false;
  // The inner call must return false and leave the second event queued; otherwise CloseConsole
  // would be delivered in the middle of OpenConsole.
  nested.mAction = [&](Event&) { refused = !EventDispatcher::processQueue(); };
  EventDispatcher::addEvent(Event(EvOpenConsole));
  EventDispatcher::addEvent(Event(EvCloseConsole));
  qvtest::LogCapture log("e");
  EXPECT_TRUE(EventDispatcher::processQueue());
  EXPECT_TRUE(refused);
  EXPECT_TRUE(log.contains("called during a delivery"));
  EXPECT_EQ(typeNames(nested.mSeen), (std::vector<std::string>{"OpenConsole"}));
  EXPECT_EQ(EventDispatcher::readyEventCount(), 1);
}

TEST_F(EventDispatcherTest, KeyTableAccessGoesThroughTheInstalledMap) {
  qvtest::LogCapture log("e");
  KeyTable& none = EventDispatcher::getKeyTable();
  EXPECT_EQ(none.size(), 0u);
  // Without a map the caller still gets a table it can write to, but what is put there is gone at
  // the next call. Each of the two calls logs the error once.
  none.insert(Event(EvKeyPress), EventContainer{Event(EvTogglePause)});
  EXPECT_EQ(EventDispatcher::getKeyTable().size(), 0u);  // empty again
  EXPECT_EQ(log.lines(), (std::vector<std::string>(
                             2, "ERROR (EventDispatcher): Tried to get the keytable when no EventMap was set")));

  event::EventMap map;
  EventDispatcher::setEventMap(&map);
  KeyTable table;
  table.insert(Event(EvKeyPress), EventContainer{Event(EvTogglePause)});
  testing::internal::CaptureStdout();
  // Setting the table first gets the old one, so this call prints two of the three expected lines
  // and the size check below prints the third.
  EventDispatcher::setKeyTable(table);
  EXPECT_EQ(EventDispatcher::getKeyTable().size(), 1u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Got the KeyTable (it was KeyTable, number of elements 0)\n"
            "Changed the KeyTable from KeyTable, number of elements 0 to KeyTable, number of elements 1\n"
            "Got the KeyTable (it was KeyTable, number of elements 1)\n");
  EXPECT_EQ(map.getKeyTable(), table);
}
