/*
 * Feeds mouse presses, moves and releases straight to the drag helper and compares the events it
 * queues with the expected ones. The helper is a singleton and reading the queue also empties it,
 * so each check sees just what was queued since the last one. A drag becomes valid in two steps:
 * enough movement after a press, then startValidDrag with a payload. On release a query-drop is
 * delivered at once, and whether a handler answers it decides between completion and cancel. The
 * last test runs the helper inside the dispatcher, together with a real widget tree.
 */
#include "TreeFixture.h"
#include "gui/TestRectangle.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::EventCollector;
using qvtest::TreeTest;

// The drag helper alone: what it queues, and a drop target that answers
// the query-drops delivered at once.
struct Drag : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    // The query-drop of a release goes through the dispatcher, so with the tree taken out only an
    // Acceptor that a test registers can answer it. The last test uses plain TreeTest because it
    // needs the tree in place.
    EventDispatcher::removeHandler(tree);
  }
  DragHelper& drag() { return *DragHelper::getInstance(); }
  void offer(int32_t type, int x, int y) {
    Event event = mouse(type, x, y);
    // The helper watches mouse events without consuming them, so false is expected even when an
    // event starts or ends a drag.
    EXPECT_FALSE(drag().handleEvent(event));
  }
  // (type, target, sender, x, y) of each queued event.
  static std::vector<std::string> posted() {
    std::vector<std::string> seen;
    for (const Event& event : queuedEvents()) {
      // An empty target or sender still leaves its separator, which is why a click with neither
      // reads "MouseClickLeft", three spaces, then the point.
      seen.push_back(std::string(eventTypeName(event.type)) + " " + event.target + " " + event.sender + " " +
                     std::to_string(event.x) + "," + std::to_string(event.y));
    }
    return seen;
  }
  // Starts a left drag at (10, 10) made valid by "Tile" with the payload.
  void validDrag(const Event& payload) {
    offer(EvMouseDownLeft, 10, 10);
    // Six pixels from the press is enough to start the drag; without it startValidDrag would
    // refuse. The drag start and first query-drop stay queued for the caller.
    offer(EvMouseMove, 16, 10);
    drag().startValidDrag("Tile", payload);
  }
};

// Accepts every query-drop for its name, as a drop target does.
class Acceptor : public event::EventHandler {
public:
  explicit Acceptor(std::string name) : mName(std::move(name)) {}
  bool handleEvent(Event& event) override {
    // The answer has to be set while the query is being delivered, because the helper acts on it
    // as soon as the delivery returns.
    if (event.type == EvMouseDragLeftQueryDrop && !mName.empty()) DragHelper::getInstance()->setCurrentDropTarget(mName);
    return false;
  }

private:
  std::string mName;
};

Event payload() {
  // Mostly distinctive values, so the tests can tell which fields survive into the completion
  // events. The 0.5 does not: completion replaces it with 1 or 0.
  Event carried(EvNop, "Tile", "", 0, 0, Event::kModShift, 42, 0.5f, "engine", 3, 0);
  return carried;
}

}  // namespace

TEST_F(Drag, AReleaseWithoutADragIsAClickAtTheReleasePoint) {
  offer(EvMouseDownLeft, 10, 10);
  offer(EvMouseUpLeft, 12, 13);
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseClickLeft   12,13"}));
  offer(EvMouseDownLeft, 10, 10);
  // Offsets of 3 and 4 give a distance of 5, one short of what starts a drag.
  offer(EvMouseMove, 13, 14);  // 5 pixels
  offer(EvMouseUpLeft, 13, 14);
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseClickLeft   13,14"}));
}

TEST_F(Drag, SixPixelsStartADragThatEndsSilentlyWhenNobodyTakesIt) {
  offer(EvMouseDownLeft, 10, 10);
  offer(EvMouseMove, 16, 10);
  offer(EvMouseMove, 30, 30);
  // The start event carries the press point, not the point where the distance was reached, and the
  // second move adds no further start.
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseDragLeftStart   10,10"}));
  EXPECT_TRUE(drag().isDraggingLB());
  EXPECT_FALSE(drag().isDragging());
  offer(EvMouseUpLeft, 30, 30);
  EXPECT_TRUE(posted().empty()) << "the release's query-drop is delivered at once, and then nothing follows";
  EXPECT_FALSE(drag().isDraggingLB());
}

TEST_F(Drag, AnAcceptedDropCompletesAtTheInitiatorThenAtTheTarget) {
  // "Bin" is a drop on something else; "Tile" drops the initiator on itself, which the completion
  // events report as 1.0 in f.
  for (const char* target : {"Bin", "Tile"}) {
    SCOPED_TRACE(target);
    validDrag(payload());
    // The query-drop carries the payload's time, 0, so it may come due
    // before the drag start stamped now.
    const std::vector<Event> queries = queuedEvents();
    ASSERT_EQ(queries.size(), 2u);
    const Event& query = queries[0].type == EvMouseDragLeftQueryDrop ? queries[0] : queries[1];
    EXPECT_EQ(query.type, EvMouseDragLeftQueryDrop);
    EXPECT_EQ(query.x, 10) << "the press point is asked first";
    EXPECT_EQ(query.i, 42);
    Acceptor accepts(target);
    // Registered before the release, since the query goes out inside that call, and removed before
    // the local handler is destroyed.
    EventDispatcher::addHandler(&accepts, EventDispatcher::kPriorityScreens);
    offer(EvMouseUpLeft, 40, 50);
    EventDispatcher::removeHandler(&accepts);
    const std::vector<Event> done = queuedEvents();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(posted().size(), 0u);
    EXPECT_EQ(done[0].type, EvMouseDragLeftComplete);
    EXPECT_EQ(done[0].sender, "DragHelper");
    EXPECT_EQ(done[0].target, "Tile");
    EXPECT_EQ(done[1].sender, "Tile");
    EXPECT_EQ(done[1].target, target);
    for (const Event& event : done) {
      EXPECT_EQ(event.x, 40);
      EXPECT_EQ(event.f, std::string(target) == "Tile" ? 1.0f : 0.0f);
      EXPECT_EQ(event.i, 42);
      EXPECT_EQ(event.s, "engine");
      EXPECT_EQ(event.mod, Event::kModShift);
      EXPECT_EQ(event.mask, 3);
    }
    EXPECT_FALSE(drag().isDragging());
  }
}

TEST_F(Drag, ARefusedDropCancelsAtTheInitiator) {
  validDrag(payload());
  // Drops the drag start and the first query-drop, so that only the outcome of the release is
  // compared.
  queuedEvents();
  offer(EvMouseUpLeft, 40, 50);
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseDragLeftCancel Tile  40,50"}));
}

TEST_F(Drag, EveryMoveForgetsTheDropTargetUntilTheQueryIsAnswered) {
  validDrag(payload());
  drag().setCurrentDropTarget("Bin");
  EXPECT_TRUE(drag().hasValidDropTarget());
  offer(EvMouseMove, 30, 30);
  EXPECT_FALSE(drag().hasValidDropTarget());
  const std::vector<Event> queued = queuedEvents();
  ASSERT_EQ(queued.size(), 3u);  // the start and the two query-drops
  int moves = 0;
  for (const Event& event : queued) {
    // The query-drop made when the drag became valid has the press point's x, 10; x 30 picks out
    // the one caused by the move.
    if (event.type != EvMouseDragLeftQueryDrop || event.x != 30) continue;
    ++moves;
    EXPECT_EQ(event.target, "");
    EXPECT_EQ(event.i, 42);
  }
  EXPECT_EQ(moves, 1);
}

TEST_F(Drag, TheOtherButtonIsIgnoredWhileOneIsDown) {
  offer(EvMouseDownLeft, 10, 10);
  offer(EvMouseDownRight, 50, 50);
  offer(EvMouseUpRight, 56, 50);
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseClickRight   56,50"}));
  offer(EvMouseMove, 16, 10);  // six pixels from the left press, which is still followed
  EXPECT_EQ(posted(), (std::vector<std::string>{"MouseDragLeftStart   10,10"}));
}

TEST_F(Drag, AValidDragNeedsAStartedOne) {
  qvtest::LogCapture log("e");
  // No press came first, so the call must leave the state alone and queue nothing.
  drag().startValidDrag("Tile", payload());
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"DragHelper::startValidDrag: ignoring  - neither draggingLB nor draggingRB is set."}));
  EXPECT_FALSE(drag().isDragging());
  EXPECT_TRUE(posted().empty());
}

// A test rectangle that keeps what reaches it.
class RecordingRectangle : public TestRectangle {
public:
  bool handleComponentEvent(const Event& event) override {
    seen.push_back(event);
    return TestRectangle::handleComponentEvent(event);
  }
  std::vector<Event> seen;
};

TEST_F(TreeTest, AClickFlowsThroughTheDispatcherToTheRectangleUnderIt) {
  EventDispatcher::addHandler(DragHelper::getInstance(), EventDispatcher::kPriorityInput);
  tree->createRoot("Screen", true);
  RecordingRectangle* a = place(modeOf("Screen", "M"), new RecordingRectangle, 0, 0, 1000, 1000);
  a->setName("A");
  queuedEvents();
  EventDispatcher::addEvent(mouse(EvMouseDownLeft, 50, 50));
  EventDispatcher::addEvent(mouse(EvMouseUpLeft, 50, 50));
  // Reading the queue also delivers it, including the click that the helper adds on the release,
  // so the rectangle has seen everything by the time the loop runs.
  queuedEvents();
  std::vector<std::string> addressed;
  std::vector<std::string> notified;
  for (const Event& event : a->seen) {
    if (event.target == "A") addressed.push_back(eventTypeName(event.type));
    // The notifications are not addressed to the rectangle; they name it in their text instead,
    // hence the separate list.
    if (event.type == EvMouseDownLeftNotify || event.type == EvMouseUpLeftNotify) {
      notified.push_back(std::string(eventTypeName(event.type)) + " " + event.s);
    }
  }
  EXPECT_EQ(addressed, (std::vector<std::string>{"MouseDownLeft", "MouseUpLeft", "MouseClickLeft"}));
  EXPECT_EQ(notified, (std::vector<std::string>{"MouseDownLeftNotify A", "MouseUpLeftNotify A"}));
}
