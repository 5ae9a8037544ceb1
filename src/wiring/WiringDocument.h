#ifndef QV_WIRING_WIRINGDOCUMENT_H
#define QV_WIRING_WIRINGDOCUMENT_H

#include "template/Kintrovash.h"

#include <iosfwd>
#include <string>

class WiringState;

// The wiring document of a vehicle: a wiring state written as a list
// document (its texts, components, wires and grids) and read back from
// one, the document's file beside the vehicle's class ("<base>.wst",
// replaced whole or not at all, with the folders it needs), and snapshots
// of it in the preferences directory. The wiring state's save, load,
// snapshot and dictionary operations are these.
class WiringDocument {
public:
  static constexpr const char* kExtension = ".wst";

  static Kintrovash::List toList(const WiringState& state);
  // Clean, with the document's texts, components and wires; parts whose
  // class, event or property has gone are left out and logged, names that
  // are no identifiers renamed.
  static bool read(WiringState& state, const Kintrovash::List& document);
  // Writes the document and the generated source of a dirty state.
  static bool save(WiringState& state, std::ostream& errors);
  // Reads base path + ".wst"; the state Invalid when it cannot be read.
  static bool load(WiringState& state, const std::string& basePath, std::ostream& errors);
  static bool snapshot(const WiringState& state, const char* tag);
  // New IDs for every component and wire; the wires follow their ends.
  static void remapIDs(WiringState& state);
  // Tells the caller's stream and the log that the file could not be saved,
  // and why (the system's error number); answers false.
  static bool saveFailed(const std::string& path, int error, std::ostream& errors);

private:
  static void renameNonIdentifiers(WiringState& state);
  // A load that dropped damaged parts keeps the file as it was beside it
  // ("<base>.wst.bad") and tells the player on the console line.
  static void reportDamage(const WiringState& state, const std::string& path);
};

#endif
