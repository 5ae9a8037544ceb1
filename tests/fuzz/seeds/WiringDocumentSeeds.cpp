// The seeds of the wiring document target: vehicles saved by
// WiringState::save, one ".wst" each. Called by wiringseeds --documents.

#include "../WiringDocumentCatalog.h"

#include "assets/AssetTree.h"
#include "util/ErrorLog.h"
#include "wiring/APGridList.h"
#include "wiring/WiringState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Adds a copy under a fresh ID, so the catalogue's own proxy stays as it was. The name must be a
// logic class of the catalogue, since the cast result is dereferenced at once.
LogicalProxy* addLogic(WiringState& state, const qvfuzz::WiringDocumentCatalog& catalog, const std::string& name) {
  LogicalProxy copy(*dynamic_cast<const LogicalProxy*>(catalog.findProxy(name)));
  copy.assignNewID();
  return state.addLogicComponent(copy);
}

void wire(WiringState& state, int source, int dest, const std::string& event, const std::string& prop, char type) {
  LogicalWire* made = state.addWire(source, dest, type);
  made->setName(state.makeUniqueWireName("Wire1"));
  made->setSourceEvent(event);
  made->setDestProp(prop);
  made->setEndPoints(0.5f, 0.25f, -0.5f, 0.0f);
}

// Two grids at two heights, a Dot and a Bar on the first, a Dot on the
// second, and a timer wired to and from them.
void twoGrids(WiringState& state, const qvfuzz::WiringDocumentCatalog& catalog) {
  // The grids are built apart and enter the vehicle as a document, through fromDictionary. Their
  // parts get the fixed IDs 1 to 3, so that the wires below can name them.
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.0f)));
  grids.addAttachPointSet(AttachPointSet(0.2f, 0.1f, math::Point(0.0f, 0.3f, 0.1f)));
  PhysicalProxy dot(catalog.dot());
  dot.setName("Dot1");
  dot.setID(1);
  PhysicalProxy bar(catalog.bar());
  bar.setName("Bar1");
  bar.setID(2);
  bar.setFacing('e');
  PhysicalProxy upper(dot);
  upper.setName("Dot2");
  upper.setID(3);
  grids.placeComponent(-0.1f, 0.0f, dot);
  grids.placeComponent(0.1f, 0.0f, bar);
  grids.placeComponent(0.0f, 0.3f, upper);
  Kintrovash::List document;
  document.addString("name", "TwoGrids");
  document.addList("gridlist", grids.toDictionary());
  state.fromDictionary(document);
  const int timer = addLogic(state, catalog, "Timer")->getID();
  wire(state, timer, 1, "tick", "rate", 's');
  // Wire 0 is the one just made, timer to Dot1: the document brought no wires.
  state.getWire(0).setValue("3");
  wire(state, 3, timer, "fired", "fire", 's');
  state.setDirty(true);
}

}  // namespace

bool writeDocumentSeeds(const fs::path& folder) {
  const fs::path out = fs::absolute(folder);
  // The process ID keeps runs at the same time out of each other's work folder.
  const fs::path work = fs::temp_directory_path() / ("wiringseeds." + std::to_string(::getpid()));
  fs::create_directories(out);
  fs::create_directories(work / "text");
  // The temporary stream closes the file at the end of this statement, so the template is complete
  // before any save.
  std::ofstream(work / "text" / "codegen.mac") << "&.name\n";
  ErrorLog::setFilter("");
  AssetTree::getInstance()->setProgramDirectory(work.string());
  qvfuzz::WiringDocumentCatalog catalog;
  ComponentCatalog::install(&catalog);

  bool ok = true;
  // Every seed names a chassis, so that the target's generator writes its
  // class and compiles it.
  auto save = [&](WiringState& state, const char* name) {
    state.setName(name);
    state.setExtends("WheelM");
    std::string errors;
    // Success is judged by the copy below: if the save left no file, copy_file sets error. The
    // result then turns false, but later seeds are still written.
    state.save(errors);
    const fs::path saved = work / "Vehicles" / (std::string(name) + ".wst");
    std::error_code error;
    fs::copy_file(saved, out / saved.filename(), fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "wiringseeds: %s was not saved: %s\n", name, errors.c_str());
      ok = false;
    }
  };
  {
    WiringState empty;
    save(empty, "Empty");
  }
  {
    WiringState grids;
    twoGrids(grids, catalog);
    save(grids, "TwoGrids");
  }
  // A class and parts the target's catalogue lacks: they read as obsolete.
  catalog.addLogic("Gone", "level/f/s/0/0/1", "went");
  // Must follow the TwoGrids save, which uses the plain Timer. This one hides the inherited Timer
  // in lookups and adds the property old and the event lost.
  catalog.addLogic("Timer", "speed/f/s/5/0/100 label/s/t/hi fire/n/n old/f/s/0/0/1", "tick done lost");
  {
    WiringState obsolete;
    obsolete.setDescription("Seeks and \"shoots\"");
    const int timer = addLogic(obsolete, catalog, "Timer")->getID();
    const int gone = addLogic(obsolete, catalog, "Gone")->getID();
    const int relay = addLogic(obsolete, catalog, "Relay")->getID();
    // The first wire starts from the event lost, the second from a Gone component, and the third
    // ends at the property old. Only the fourth, tick to label, uses nothing the target's
    // catalogue lacks.
    wire(obsolete, timer, relay, "lost", "gate", 's');
    wire(obsolete, gone, timer, "went", "fire", 's');
    wire(obsolete, relay, timer, "Open", "old", 's');
    wire(obsolete, timer, relay, "tick", "label", 's');
    obsolete.getWire(3).setValue("tab\there");
    save(obsolete, "Obsolete");
  }
  // The installed catalogue is a local, so it is taken out before it is destroyed.
  ComponentCatalog::install(nullptr);
  std::error_code error;
  fs::remove_all(work, error);
  return ok;
}
