// Wiring documents (the construction screens' saved vehicles): the bytes are
// a vehicle's ".wst", read by WiringState::load against a small catalogue of
// two physical and two logic components (WiringDocumentCatalog.h). A loaded
// vehicle must hold together: every wire joins two of its components, every
// grid cell is free, no attach point or a placed component, and the document
// it writes reads back as itself. The game's code-generation template runs
// over it: either it refuses the vehicle (answers other than 0), or the class
// it writes compiles with the game's compiler against the catalogue's own
// classes (tests/fuzz/ice/ and the golden vehicle's radar and launcher).
// Then the vehicle is worked on as the component and wiring screens do:
// every placed component is taken off its grid and put back. A document
// with a run of letters and digits longer than a token holds (a name, a
// number or a text the reader cuts) loads only with its ".bad" copy kept
// as it was.

#include "CompilerFolder.h"
#include "FuzzSupport.h"
#include "WiringDocumentCatalog.h"

#include "assets/AssetTree.h"
#include "event/EventDispatcher.h"
#include "language/ICECompiler.h"
#include "template/Kintrovash.h"
#include "template/Lexer.h"
#include "template/Token.h"
#include "wiring/WiringKeys.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FuzzHost : public MatchFacts {
public:
  std::string getCurrentUserName() override { return "fuzz"; }
  std::string getCurrentCategory() override { return "Fuzzing"; }
};

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "wiring document fuzz: %s\n", what);
  std::abort();
}

std::string printed(const Kintrovash::List& list) {
  std::ostringstream out;
  if (!list.print(out)) broken("a loaded vehicle's document does not print");
  return out.str();
}

// Every cell of every grid is -1, 0 or the grid ID of a component on it.
void checkCells(const Kintrovash::List& document) {
  Kintrovash::List grids;
  document.getList(WiringKeys::kGridList, grids);
  for (auto grid = grids.beginLists(); grid != grids.endLists(); grid.next()) {
    const Kintrovash::List entry = grid.getList();
    std::set<int> placed;
    Kintrovash::List components;
    entry.getList(WiringKeys::kCompList, components);
    for (auto comp = components.beginLists(); comp != components.endLists(); comp.next()) {
      int id = 0;
      comp.getList().getInt(WiringKeys::kCompID, id);
      placed.insert(id);
    }
    Kintrovash::List cells;
    entry.getList(WiringKeys::kGrid, cells);
    for (auto cell = cells.beginInts(); cell != cells.endInts(); cell.next()) {
      const int value = cell.getInt();
      if (value != -1 && value != 0 && placed.count(value) == 0) broken("a cell names no placed component");
    }
  }
}

// Whether the bytes hold a run of letters, digits and underscores longer
// than one token keeps: every such run lies in one token of a document
// the reader read to its end.
bool holdsTooLongToken(const uint8_t* data, size_t size) {
  size_t run = 0;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = data[i];
    run = (std::isalnum(c) != 0 && c < 128) || c == '_' ? run + 1 : 0;
    if (run > kint::kTokenMaxLength) return true;
  }
  return false;
}

void checkDamagedCopy(const std::string& path, const uint8_t* data, size_t size) {
  std::ifstream copy(path + ".bad", std::ios::binary);
  if (!copy) {
    if (holdsTooLongToken(data, size)) broken("a document with a token cut short left no copy");
    return;
  }
  std::ostringstream bytes;
  bytes << copy.rdbuf();
  if (bytes.str() != qvfuzz::textOf(data, size)) broken("the copy is not the document as it was");
}

void checkVehicle(const WiringState& state) {
  for (int i = 0; i < state.getWireCount(); ++i) {
    const LogicalWire& wire = state.getWire(i);
    if (state.getProxyByID(wire.getSourceCompID()) == nullptr || state.getProxyByID(wire.getDestCompID()) == nullptr) {
      broken("a wire names a component the vehicle does not have");
    }
  }
  const Kintrovash::List document = state.toDictionary();
  checkCells(document);
  const std::string text = printed(document);
  const std::string path = qvfuzz::scratchFolder() + "/again.wst";
  std::ofstream(path, std::ios::binary) << text;
  Kintrovash::List again;
  std::ostringstream errors;
  if (!again.readFile(path, errors)) broken("a loaded vehicle's document does not read back");
  if (printed(again) != text) broken("a loaded vehicle's document reads back otherwise");
}

// The user sections are the player's own ICE, copied as they stand: only a
// vehicle without them must compile whenever the template writes it.
bool hasUserCode(const Kintrovash::List& document) {
  Kintrovash::List sections;
  document.getList(WiringKeys::kDontCareList, sections);
  for (const char* key : {WiringKeys::kUserConst, WiringKeys::kUserVars, WiringKeys::kVehicleData,
                          WiringKeys::kUserInit}) {
    std::string text;
    sections.getString(key, text);
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) return true;
  }
  return false;
}

void generateAndCompile(const WiringState& state) {
  const Kintrovash::List document = state.toDictionary();
  Kintrovash language;
  std::ostringstream source;
  std::ostringstream messages;
  if (language.runTemplate("text/codegen.mac", document, source, messages) != 0) return;
  qvfuzz::writePrefsFile("Vehicles/fuzz/Fuzz.ice", source.str());
  ICECompiler compiler;
  std::string errors;
  if (!compiler.compile("Vehicles/fuzz/Fuzz.ice", errors) && !hasUserCode(document)) {
    std::fprintf(stderr, "%s\n%s\n", source.str().c_str(), errors.c_str());
    broken("the template wrote, without a warning, a class that does not compile");
  }
}

bool onFirstGridAt(const WiringState& state, float x, float y, int id) {
  const APGrid* grid = state.getGridList().gridAt(x, y);
  for (int n = 0; grid != nullptr && n < grid->getComponentCount(); ++n) {
    if (grid->getComponent(n)->getID() == id) return true;
  }
  return false;
}

// Each placed component off its grid and back where it was, as a drag that
// ends where it began: its wires come back with it.
void movePlaced(WiringState& state) {
  std::vector<int> ids;
  for (int n = 0; n < state.getPlacedComponentCount(); ++n) {
    const PhysicalProxy* placed = state.getPlacedComponent(n);
    if (placed == nullptr) broken("a placed component below the count is missing");
    ids.push_back(placed->getID());
  }
  for (const int id : ids) {
    const PhysicalProxy* placed = nullptr;
    for (int n = 0; n < state.getPlacedComponentCount() && placed == nullptr; ++n) {
      if (state.getPlacedComponent(n)->getID() == id) placed = state.getPlacedComponent(n);
    }
    if (placed == nullptr) continue;
    const float x = placed->getX();
    const float y = placed->getY();
    // Where grids of two heights overlap, the first one answers for the
    // point, as it does for the player's pointer.
    if (!onFirstGridAt(state, x, y, id)) continue;
    const int wires = state.getWireCount();
    PhysicalProxy held;
    if (!state.removeGridComponent(x, y, held)) broken("a placed component cannot be taken off where it sits");
    state.placeComponent(x, y, held);
    if (state.getWireCount() != wires) broken("a component put back lost or gained wires");
  }
  checkVehicle(state);
}

// The template, the game's compiled base classes and the catalogue's
// classes, where the template run and the compiler look for them.
void setUpGameFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  qvfuzz::setUpCompilerFolder();
  const std::string program = AssetTree::getInstance()->getProgramDirectory();
  ::symlink(QV_FUZZ_SOURCE_DIR "/data/text/codegen.mac", (program + "/text/codegen.mac").c_str());
  ::symlink(QV_FUZZ_GAME_DIR "/Include", (program + "/Include").c_str());
  ::symlink(QV_FUZZ_WIRING_CLASSES "/Components", (program + "/Components").c_str());
}

void workOn(WiringState& state) {
  for (int i = 0; i < state.getComponentCount(); ++i) {
    ComponentProxy* proxy = state.getProxy(i);
    if (proxy == nullptr) broken("a component below the count is missing");
    proxy->getDescriptionText();
  }
  for (int i = 0; i < state.getWireCount(); ++i) {
    LogicalWire& wire = state.getWire(i);
    wire.setSelected(!wire.isSelected());
  }
  if (state.getLogicComponentCount() > 0) {
    const LogicalProxy first = *state.getLogicProxy(0);
    if (!state.removeLogicComponent(first)) broken("the first logic component cannot be removed");
  }
  for (int i = 0; i < state.getWireCount(); ++i) static_cast<const WiringState&>(state).getWire(i).getWireDescription();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  setUpGameFolder();
  static FuzzHost host;
  static qvfuzz::WiringDocumentCatalog catalog;
  MatchFacts::install(&host);
  ComponentCatalog::install(&catalog);
  const std::string path = qvfuzz::writeScratchFile("data/Vehicles/fuzz/Fuzz.wst", data, size);
  std::remove((path + ".bad").c_str());
  // What a load tells the player (dropped parts) waits in the event queue;
  // nothing delivers it here, so each input starts with an empty queue.
  EventDispatcher::reset();
  kint::resetLexerSettings();
  Kintrovash language;
  WiringState state;
  std::ostringstream errors;
  if (!state.loadVehicle("Fuzz", errors)) {
    if (state.isValid()) broken("a failed read left the vehicle valid");
    return 0;
  }
  qvfuzz::reachedReader();
  checkDamagedCopy(path, data, size);
  checkVehicle(state);
  generateAndCompile(state);
  movePlaced(state);
  workOn(state);
  return 0;
}
