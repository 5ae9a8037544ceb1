// Wiring document entries (the chassis grids with their components, and
// component entries): the input is read as a list file and handed to the
// grid list as a "gridlist" entry, and each of its sub-lists to the two
// proxy readers. What was read is then used as the construction screens use
// it: every cell looked at, every placed component selected at each of its
// cells and removed, the catalogue's components placed in all four facings,
// and the grids written, printed, read back and compared.

#include "FuzzSupport.h"
#include "WiringCatalog.h"

#include "template/Kintrovash.h"
#include "template/Lexer.h"
#include "wiring/APGridList.h"
#include "wiring/InvalidComponent.h"
#include "wiring/Obsolete.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "wiring entries: %s\n", what);
  std::abort();
}

// The middle of a cell, in the grid's frame.
float cellX(const APGrid& grid, int column) {
  return grid.getLeft() + (static_cast<float>(column) + 0.5f) * AttachPointSet::gridCellSize();
}
float cellY(const APGrid& grid, int row) {
  return grid.getBottom() + (static_cast<float>(row) + 0.5f) * AttachPointSet::gridCellSize();
}

void visitEveryCell(const APGrid& grid) {
  for (int row = 0; row < grid.getArrayHeight(); ++row) {
    for (int column = 0; column < grid.getArrayWidth(); ++column) {
      const int value = grid.valueAt(cellX(grid, column), cellY(grid, row));
      if (value < APGrid::INVALID_COMP) fail("a cell below -1");
    }
  }
}

// Selects each placed component at each of its cells, then removes it.
void removeEveryComponent(APGrid& grid) {
  while (grid.getComponentCount() > 0) {
    const int before = grid.getComponentCount();
    const PhysicalProxy* first = grid.getComponent(0);
    int gridId = -1;
    for (int row = 0; row < grid.getArrayHeight() && gridId < 0; ++row) {
      for (int column = 0; column < grid.getArrayWidth() && gridId < 0; ++column) {
        const int value = grid.valueAtCell(column, row);
        if (value > 0 && grid.getComponentAt(value) == first) gridId = value;
      }
    }
    bool covered = false;
    for (int row = 0; row < grid.getArrayHeight() && gridId > 0; ++row) {
      for (int column = 0; column < grid.getArrayWidth(); ++column) {
        if (grid.valueAtCell(column, row) != gridId) continue;
        covered = true;
        if (!grid.selectAt(cellX(grid, column), cellY(grid, row))) fail("a covered cell does not select");
        if (grid.getSelectedProxy() == nullptr) fail("a selected cell has no component");
      }
    }
    if (covered) {
      if (!grid.removeSelected()) fail("a selected component is not removed");
    } else {
      // A component that covers no cell (a footprint of no units, or one
      // stored under an ID no cell holds) cannot be selected: it goes with
      // the grid's clear.
      grid.clear();
    }
    if (grid.getComponentCount() >= before) fail("the count did not go down");
  }
}

void placeEverywhere(APGridList& grids, const qvfuzz::WiringCatalog& catalog) {
  for (int index = 0; index < grids.size(); ++index) {
    const APGrid* grid = grids.getGrid(index);
    const float points[][2] = {{cellX(*grid, 0), cellY(*grid, 0)},
                               {grid->getCenter().x, grid->getCenter().y},
                               {cellX(*grid, grid->getArrayWidth() - 1), cellY(*grid, grid->getArrayHeight() - 1)}};
    for (const auto& point : points) {
      for (const char facing : {'n', 'e', 's', 'w'}) {
        for (const PhysicalProxy* prototype : {&catalog.dot(), &catalog.bar()}) {
          PhysicalProxy proxy(*prototype);
          proxy.setFacing(facing);
          grids.maskFootprint(point[0], point[1], proxy);
          if (grids.canPlaceComponent(point[0], point[1], proxy) &&
              !grids.placeComponent(point[0], point[1], proxy)) {
            fail("a footprint that fits is not placed");
          }
        }
      }
    }
  }
}

// Written, printed, read back: the same grids with the same cells.
void compareReadBack(const APGridList& grids) {
  std::ostringstream printed;
  if (!grids.toDictionary().print(printed)) fail("the grid list does not print");
  const std::string path = qvfuzz::writeScratchFile(
      "data/text/wiring_back.lst", reinterpret_cast<const uint8_t*>(printed.str().data()), printed.str().size());
  (void)path;
  static std::ostringstream errors;
  errors.str("");
  Kintrovash::List back;
  back.readFile("text/wiring_back.lst", errors);
  Obsolete obsolete;
  APGridList read;
  read.fromDictionary(back, obsolete);
  if (read.size() != grids.size()) fail("the grids read back are not the grids written");
  for (int index = 0; index < grids.size(); ++index) {
    const APGrid* written = grids.getGrid(index);
    const APGrid* again = read.getGrid(index);
    if (again->getArrayWidth() != written->getArrayWidth() || again->getArrayHeight() != written->getArrayHeight() ||
        again->getComponentCount() != written->getComponentCount() || again->getMaster() != written->getMaster()) {
      fail("a grid read back differs");
    }
    for (int row = 0; row < written->getArrayHeight(); ++row) {
      for (int column = 0; column < written->getArrayWidth(); ++column) {
        if (again->valueAtCell(column, row) != written->valueAtCell(column, row)) fail("a cell read back differs");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  static qvfuzz::WiringCatalog catalog;
  ComponentCatalog::install(&catalog);
  qvfuzz::writeScratchFile("data/text/wiring.lst", data, size);
  kint::resetLexerSettings();
  Kintrovash language;
  Kintrovash::List list;
  static std::ostringstream errors;
  errors.str("");
  if (!list.readFile("text/wiring.lst", errors)) return 0;

  Obsolete obsolete;
  APGridList grids;
  grids.fromDictionary(list, obsolete);
  int proxies = 0;
  for (auto it = list.beginLists(); it != list.endLists(); it.next()) {
    const Kintrovash::List entry = it.getList();
    try {
      const LogicalProxy logic(entry, obsolete);
      logic.toDictionary();
      ++proxies;
    } catch (const InvalidComponent&) {
    }
    try {
      const PhysicalProxy physical(entry, obsolete);
      physical.toDictionary();
      ++proxies;
    } catch (const InvalidComponent&) {
    }
  }
  if (grids.hasGrids() || proxies > 0) qvfuzz::reachedReader();

  for (int index = 0; index < grids.size(); ++index) visitEveryCell(*grids.getGrid(index));
  compareReadBack(grids);
  APGridList used = grids;
  for (int index = 0; index < used.size(); ++index) removeEveryComponent(*used.getGrid(index));
  placeEverywhere(used, catalog);
  compareReadBack(used);
  return 0;
}
