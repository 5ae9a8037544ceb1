#ifndef QV_WIRING_WIRINGDOCUMENT_H
#define QV_WIRING_WIRINGDOCUMENT_H

#include "template/Kintrovash.h"

#include <iosfwd>
#include <string>
#include <vector>

class WiringState;

// The wiring document of a vehicle: a wiring state written as a list
// document (its texts, components, wires and grids) and read back from
// one, the document's file beside the vehicle's class ("<base>.wst",
// replaced whole or not at all, with the folders it needs), and snapshots
// of it in the preferences directory. It reaches the state through the
// state's own operations; the state's save, load and snapshot use these.
class WiringDocument {
public:
  static constexpr const char* kExtension = ".wst";

  static Kintrovash::List toList(const WiringState& state);
  // Clean, with the document's texts, components and wires; parts whose
  // class, event or property has gone are left out and logged, names that
  // are no identifiers renamed.
  static bool fromList(WiringState& state, const Kintrovash::List& document);
  // Writes the state's document file, which the list written becomes; the
  // state is left as it was. A file the system could not write leaves its
  // error number in error.
  static bool write(const WiringState& state, Kintrovash::List& document, std::ostream& errors, int& error);
  // Reads the document file into the state; false when it cannot be read.
  static bool readFile(WiringState& state, const std::string& path, std::ostream& errors);
  static bool snapshot(const WiringState& state, const char* tag);
  // Tells the caller's stream and the log that the file could not be saved,
  // and why (the system's error number); answers false.
  static bool saveFailed(const std::string& path, int error, std::ostream& errors);
  // The vehicles' folder and the current player's folder in it, made when
  // missing, before any file of a vehicle is written to path there; false,
  // said as for saveFailed (the system's error number in error), when they
  // cannot be had.
  static bool ensureVehicleFolders(const std::string& path, std::ostream& errors, int& error);
  // A load that dropped damaged parts keeps the file as it was beside it
  // ("<path>.bad") and tells the player on the console line.
  static void reportDamage(const std::string& name, const std::vector<std::string>& dropped,
                           const std::string& path);

private:
  static void renameNonIdentifiers(WiringState& state);
};

#endif
