// wiringseeds FOLDER: writes the seed inputs of the wiring entries target
// into FOLDER, printed by the wiring's own writers: grid lists of one grid,
// of two grids at two heights and of a grid with three placed components,
// and a list of component entries.
// wiringseeds --documents FOLDER: the seeds of the wiring document target,
// vehicles saved by the wiring state (WiringDocumentSeeds.cpp).

#include "../WiringCatalog.h"

#include "template/Kintrovash.h"
#include "wiring/APGridList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool writeList(const std::filesystem::path& path, const Kintrovash::List& list) {
  std::ofstream out(path, std::ios::trunc);
  if (!list.print(out)) return false;
  out << '\n';
  return static_cast<bool>(out);
}

// A component of the catalogue as the player adds it: a copy with a new ID
// and a name of its own.
template <class Proxy>
Proxy instance(const Proxy& prototype, const std::string& name, char facing = 'n') {
  Proxy proxy(prototype);
  proxy.assignNewID();
  proxy.setName(name);
  if constexpr (std::is_same_v<Proxy, PhysicalProxy>) proxy.setFacing(facing);
  return proxy;
}

}  // namespace

bool writeDocumentSeeds(const std::filesystem::path& folder);

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--documents") return writeDocumentSeeds(argv[2]) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: wiringseeds [--documents] FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  qvfuzz::WiringCatalog catalog;
  ComponentCatalog::install(&catalog);

  APGridList one;
  one.addAttachPointSet(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));

  APGridList two;
  two.addAttachPointSet(AttachPointSet(0.2f, 0.2f, math::Point(-0.2f, 0.0f, 0.1f)));
  two.addAttachPointSet(AttachPointSet(0.2f, 0.1f, math::Point(0.2f, 0.0f, 0.1f)));
  two.addAttachPointSet(AttachPointSet(0.1f, 0.3f, math::Point(0.0f, 0.1f, 0.25f)));

  APGridList placed = one;
  PhysicalProxy dot = instance(catalog.dot(), "Dot1");
  PhysicalProxy bar = instance(catalog.bar(), "Bar1", 'e');
  PhysicalProxy last = instance(catalog.dot(), "Dot2", 's');
  bool ok = placed.placeComponent(-0.12f, -0.07f, dot) && placed.placeComponent(0.01f, 0.01f, bar) &&
            placed.placeComponent(0.12f, 0.07f, last);

  Kintrovash::List components;
  components.addList("Timer1", instance(catalog.timer(), "Timer1").toDictionary());
  components.addList("Dot1", dot.toDictionary());
  components.addList("Bar1", bar.toDictionary());

  ok = ok && writeList(folder / "onegrid.lst", one.toDictionary()) &&
       writeList(folder / "twoheights.lst", two.toDictionary()) &&
       writeList(folder / "placed.lst", placed.toDictionary()) && writeList(folder / "components.lst", components);
  ComponentCatalog::install(nullptr);
  if (!ok) {
    std::fprintf(stderr, "wiringseeds: could not write the seeds\n");
    return 1;
  }
  return 0;
}
