#ifndef QV_TESTS_EVENT_EVENTTESTSUPPORT_H
#define QV_TESTS_EVENT_EVENTTESTSUPPORT_H

#include "event/Event.h"
#include "event/EventHandler.h"
#include "event/EventTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// A clean dispatcher, a clock the test sets by hand and no modifier keys
// held, for every test of the fixture; everything is put back afterwards.
class EventTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // What the frame loop does each pass: deliver while events are due.
  int deliverDueEvents();

  int32_t mNow = 1000;

private:
  EventTime::Source mSavedSource;
};

// As EventTest, with SDL's video started on the dummy driver and a window
// of kWidth by kHeight, so SDL's queue and key names are live.
class SdlEventTest : public EventTest {
protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  void SetUp() override;
  void TearDown() override;
};

// Records what it is offered, in order, into a shared log under its name.
class RecordingHandler : public event::EventHandler {
public:
  RecordingHandler(std::string name, std::vector<std::string>* order = nullptr, bool takes = false)
      : mName(std::move(name)), mOrder(order), mTakes(takes) {}
  bool handleEvent(Event& event) override;

  std::string mName;
  std::vector<std::string>* mOrder;
  bool mTakes;
  std::vector<Event> mSeen;
  std::function<void(Event&)> mAction;  // run on every offer
};

// The types of the recorded events, for comparing in one line.
std::vector<std::string> typeNames(const std::vector<Event>& events);

}  // namespace qvtest

#endif
