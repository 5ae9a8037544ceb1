/*
 * Sets up the process-wide state that a vehicle test depends on and puts it back afterwards.
 * SetUp() loads the message texts, points the asset tree at the test's folder and installs the
 * recording host, keeping the former root and host for TearDown(). The helpers then build parts,
 * drain the event queue and look at the files.
 */
#include "WiringStateSupport.h"

#include "assets/AssetTree.h"
#include "event/EventDispatcher.h"
#include "util/MessageCatalogue.h"
#include "util/XMsg.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace qvtest {

namespace {

// The texts of wires and of wires dropped on reload, with every argument
// shown, so that a test sees each in place.
const char* const kStateMessages =
    "WIRE_DESC_COPY=copy %scomp%.%event% %sprop% -> %dcomp%.%dprop%\n"
    "WIRE_DESC_FIRE=fire %scomp%.%event% -> %dcomp%.%dprop%\n"
    "WIRE_DESC_SET=set %scomp%.%event% -> %dcomp%.%dprop% to %value%\n"
    "OBSOLETE_COMPONENT=gone %wire% %scompname%.%sevent% %dcompname%.%dprop% class %compclass%\n"
    "OBSOLETE_EVENT=gone %wire% %scompname%.%sevent% %dcompname%.%dprop% event of %compclass%\n"
    "OBSOLETE_PROP=gone %wire% %scompname%.%sevent% %dcompname%.%dprop% prop %badprop% of %compclass%\n"
    "CANTOPENSAVEFILE=cannot save %name%\n"
    "DAMAGED_VEHICLE=damaged %name%: %dropped%; copy %copy%\n"
    "DAMAGED_VEHICLE_NO_COPY=damaged %name%: %dropped%; no copy\n";

}  // namespace

void WiringStateTest::SetUp() {
  MessageCatalogue::process().clear();
  // Has to be written before loadMessages() is called.
  mFiles.write("text/english.txt", std::string(kWiringMessages) + kStateMessages);
  ASSERT_TRUE(XMsg::loadMessages());
  mSavedRoot = AssetTree::getInstance()->getProgramDirectory();
  AssetTree::getInstance()->setProgramDirectory(mFiles.path());
  mSavedHost = MatchFacts::install(&mHost);
  EventDispatcher::reset();
}

// The installed host is a member of this fixture, so its pointer must be replaced before the
// object goes. The base class is torn down last.
void WiringStateTest::TearDown() {
  EventDispatcher::reset();
  MatchFacts::install(mSavedHost);
  AssetTree::getInstance()->setProgramDirectory(mSavedRoot);
  WiringTest::TearDown();
}

LogicalProxy* WiringStateTest::addComponent(WiringState& state, const std::string& className) {
  const ComponentProxy* prototype = findPrototype(className);
  // Null both for an unknown class and for one that is physical.
  const auto* logic = dynamic_cast<const LogicalProxy*>(prototype);
  if (logic == nullptr) {
    ADD_FAILURE() << "no logic prototype " << className;
    return nullptr;
  }
  // Copied so that the new ID goes to the vehicle's component and the prototype keeps its own.
  LogicalProxy copy(*logic);
  copy.assignNewID();
  return state.addLogicComponent(copy);
}

APGridList WiringStateTest::makeGrid(float width, float height) {
  AttachPointSet set;
  set.setXWidth(width);
  set.setYWidth(height);
  APGridList list;
  list.addAttachPointSet(set);
  return list;
}

std::vector<Event> WiringStateTest::takeEvents() {
  // Must exist before the loop, as it collects the events while they are processed.
  EventKeeper keeper;
  while (EventDispatcher::readyEventCount() > 0) EventDispatcher::processSingleEvent(nullptr);
  return keeper.events;
}

std::string WiringStateTest::readGameFile(const std::string& name) const {
  std::ifstream in(mFiles.path() + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WiringStateTest::gameFileExists(const std::string& name) const {
  // stat() also succeeds for a directory, so tests can ask about Vehicles itself.
  struct stat status {};
  return ::stat((mFiles.path() + "/" + name).c_str(), &status) == 0;
}

}  // namespace qvtest
