// Wiring documents (the construction screens' saved vehicles): the bytes are
// a vehicle's ".wst", read by WiringState::load against a small catalogue of
// two physical and two logic components (WiringDocumentCatalog.h). A loaded
// vehicle must hold together: every wire joins two of its components, every
// grid cell is free, no attach point or a placed component, and the document
// it writes reads back as itself. Then the vehicle is worked on as the
// wiring screen does.

#include "FuzzSupport.h"
#include "WiringDocumentCatalog.h"

#include "assets/AssetTree.h"
#include "template/Kintrovash.h"
#include "template/Lexer.h"
#include "wiring/WiringKeys.h"
#include "wiring/WiringMatchHost.h"
#include "wiring/WiringState.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

class FuzzHost : public WiringMatchHost {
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
  static FuzzHost host;
  static qvfuzz::WiringDocumentCatalog catalog;
  WiringMatchHost::install(&host);
  ComponentCatalog::install(&catalog);
  AssetTree::getInstance()->setProgramDirectory(qvfuzz::scratchFolder());
  qvfuzz::writeScratchFile("Vehicles/fuzz/Fuzz.wst", data, size);
  kint::resetLexerSettings();
  Kintrovash language;
  WiringState state;
  std::ostringstream errors;
  if (!state.loadVehicle("Fuzz", errors)) {
    if (state.isValid()) broken("a failed read left the vehicle valid");
    return 0;
  }
  qvfuzz::reachedReader();
  checkVehicle(state);
  workOn(state);
  return 0;
}
