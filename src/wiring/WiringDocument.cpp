#include "wiring/WiringDocument.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"
#include "util/linux/vesk_keepcopy.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_replacefile.h"
#include "wiring/ComponentProxy.h"
#include "wiring/IceName.h"
#include "wiring/InvalidComponent.h"
#include "wiring/Obsolete.h"
#include "wiring/WiringKeys.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kSnapshotExtension = ".snap";
// The console colour of the line that tells the player of a damaged vehicle.
constexpr int kDamagedVehicleConsoleColour = 8;
constexpr mode_t kFolderMode = 0755;

// The folder, made when it is missing; false, with the reason in error,
// when it cannot be had.
bool ensureFolder(const std::string& path, int& error) {
  if (::mkdir(path.c_str(), kFolderMode) == 0) return true;
  error = errno;
  if (error != EEXIST) return false;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
  error = ENOTDIR;
  return false;
}

// The document in the text form of lists, with its line end; false when
// it cannot be printed.
bool printDocument(const Kintrovash::List& document, std::string& text) {
  std::ostringstream out;
  if (!document.print(out)) return false;
  out << '\n';
  text = out.str();
  return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, int& error) {
  return vesk_replacefile(path, bytes, error) == kReplaceDone;
}

// Keeps the class-wide loading state for the length of one read.
class LoadingScope {
public:
  explicit LoadingScope(WiringState* state) : mSaved(WiringState::getLoadingState()) {
    WiringState::setLoadingState(state);
  }
  ~LoadingScope() { WiringState::setLoadingState(mSaved); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

private:
  WiringState* mSaved;
};

// Physical components are stored in "components" too: every entry is noted,
// so that wires to a component whose class has gone still know its class.
void noteStoredComponent(const Kintrovash::List& entry, Obsolete& obsolete) {
  int id = 0;
  std::string className;
  std::string name;
  entry.getInt(WiringKeys::kId, id);
  entry.getString(WiringKeys::kClass, className);
  entry.getString(WiringKeys::kName, name);
  obsolete.noteStoredComponent(id, className, name);
}

// The parts as one text: "component Radar1, wire W3".
std::string listOf(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

bool WiringDocument::saveFailed(const std::string& path, int error, std::ostream& errors) {
  const char* reason = std::strerror(error);
  errors << XMsg("CANTOPENSAVEFILE", xarg("name", path)).str() << ": " << reason << '\n';
  ErrorLog::printError("WiringState::save() can't save to %s: %s\n", path.c_str(), reason);
  return false;
}

bool WiringDocument::ensureVehicleFolders(const std::string& path, std::ostream& errors, int& error) {
  const std::string user = MatchFacts::currentUserName();
  const std::string folder = WiringState::rootDirectory() + "/" + WiringState::kVehiclesFolder;
  if (!ensureFolder(folder, error) || (!user.empty() && !ensureFolder(folder + "/" + user, error))) {
    return saveFailed(path, error, errors);
  }
  return true;
}

bool WiringDocument::write(const WiringState& state, Kintrovash::List& document, std::ostream& errors, int& error) {
  error = 0;
  const std::string base = state.getVehicleBasePath();
  if (base.empty()) return false;
  ErrorLog::printInfo("WiringState::save() trying to save %s\n", base.c_str());
  const std::string fullBase = state.getFullBasePath();
  const std::string documentPath = fullBase + kExtension;
  if (!ensureVehicleFolders(documentPath, errors, error)) return false;
  document = toList(state);
  std::string text;
  if (!printDocument(document, text)) {
    error = 0;
    return saveFailed(documentPath, EINVAL, errors);
  }
  if (!replaceFile(documentPath, text, error)) return saveFailed(documentPath, error, errors);
  return true;
}

namespace {

// The list reader's words for a file that is not there.
const char kNoSuchFile[] = "unable to open file";

}  // namespace

bool WiringDocument::readFile(WiringState& state, const std::string& path, std::ostream& errors) {
  Kintrovash::List document;
  std::ostringstream readErrors;
  if (!document.readFile(path, readErrors)) {
    // The reader's own messages name the line; some callers drop the
    // stream, so the log gets them too. A vehicle without a document (a
    // scenario's, say) is no error.
    if (readErrors.str().find(kNoSuchFile) != std::string::npos) {
      errors << readErrors.str();
      return false;
    }
    ErrorLog::printError("WiringState::load(%s): the document could not be read:\n%s", path.c_str(),
                         readErrors.str().c_str());
    errors << readErrors.str();
    return false;
  }
  errors << readErrors.str();
  const bool read = fromList(state, document);
  // A text or name longer than the reader takes lost its end: the next save
  // would write it cut, so it is damage like a dropped part.
  LoadingScope loading(&state);
  uint32_t last = 0;
  for (uint32_t line : document.cutLines()) {
    if (line == last) continue;
    last = line;
    ErrorLog::printError("WiringState::load(%s): line %u holds a text too long to read; its end is lost\n",
                         path.c_str(), line);
    WiringState::noteDropped("the end of a long text on line " + std::to_string(line));
  }
  return read;
}

void WiringDocument::reportDamage(const std::string& name, const std::vector<std::string>& dropped,
                                  const std::string& path) {
  // Kept before a save can replace the document with what was left of it.
  const std::string copy = vesk_keepdamagedcopy(path, "WiringState::load(" + path + ")", "the document");
  const bool kept = !copy.empty();
  const std::string parts = listOf(dropped);
  const XMsg message = kept ? XMsg("DAMAGED_VEHICLE", xarg("name", name), xarg("dropped", parts), xarg("copy", copy))
                            : XMsg("DAMAGED_VEHICLE_NO_COPY", xarg("name", name), xarg("dropped", parts));
  EventDispatcher::addEvent(Event(EvDoDisplayConsoleString, "", "", 0, 0, kConsoleLineFailure,
                                  kDamagedVehicleConsoleColour, 0.0f, message.str()));
}

bool WiringDocument::snapshot(const WiringState& state, const char* tag) {
  const std::string open = tag != nullptr ? " [" : "";
  const std::string text = tag != nullptr ? tag : "";
  const std::string close = tag != nullptr ? "]" : "";
  const std::string fullBase = state.getFullBasePath();
  const std::string path = fullBase.empty() ? fullBase : WiringState::makeSnapshotPath(fullBase + kSnapshotExtension);
  std::string bytes;
  int error = 0;
  if (path.empty() || !printDocument(toList(state), bytes) || !replaceFile(path, bytes, error)) {
    ErrorLog::printError("WiringState::snapshot()%s%s%s couldn't save vehicle snapshot to %s\n", open.c_str(),
                         text.c_str(), close.c_str(), path.c_str());
    return false;
  }
  long size = 0;
  std::vector<std::string> candidates;
  if (!path.empty() && path[0] == '/') {
    candidates.push_back(path);
  } else {
    candidates = {std::string(vesk_getprefsdir()) + "/" + path, std::string(vesk_getdatadir()) + "/" + path, path};
  }
  for (const std::string& candidate : candidates) {
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0) {
      size = static_cast<long>(status.st_size);
      break;
    }
  }
  ErrorLog::printInfo("WiringState::snapshot()%s%s%s saved vehicle snapshot to %s (%ld bytes)\n", open.c_str(),
                      text.c_str(), close.c_str(), path.c_str(), size);
  return true;
}

Kintrovash::List WiringDocument::toList(const WiringState& state) {
  Kintrovash::List document;
  if (state.isDebugging()) document.addInt(WiringKeys::kDebugging, 1);
  document.addString(WiringKeys::kUser, MatchFacts::currentUserName());
  document.addString(WiringKeys::kName, state.getName());
  document.addString(WiringKeys::kExtends, state.getExtends());
  document.addString(WiringKeys::kDescription, state.getDescription());
  document.addString(WiringKeys::kGroup, MatchFacts::currentCategory());
  const WiringState::UserSections& sections = state.getUserSections();
  Kintrovash::List dontCare;
  dontCare.addString(WiringKeys::kUserConst, sections.constants);
  dontCare.addString(WiringKeys::kVehicleData, sections.vehicleData);
  dontCare.addString(WiringKeys::kUserInit, sections.init);
  dontCare.addString(WiringKeys::kUserVars, sections.vars);
  document.addList(WiringKeys::kDontCareList, dontCare);
  Kintrovash::List components;
  const int count = state.getComponentCount();
  for (int i = 0; i < count; ++i) {
    if (const ComponentProxy* proxy = state.getProxy(i)) components.addList(proxy->getName(), proxy->toDictionary());
  }
  document.addList(WiringKeys::kComponents, components);
  Kintrovash::List wires;
  for (int i = 0; i < state.getWireCount(); ++i) {
    const LogicalWire& wire = state.getWire(i);
    wires.addList(wire.getName(), wire.save());
  }
  document.addList(WiringKeys::kWires, wires);
  document.addList(WiringKeys::kGridList, state.getGridList().toDictionary());
  return document;
}

bool WiringDocument::fromList(WiringState& state, const Kintrovash::List& document) {
  // A term the document lacks leaves what the state had.
  std::string name = state.getName();
  std::string extends = state.getExtends();
  std::string description = state.getDescription();
  bool debugging = state.isDebugging();
  document.getString(WiringKeys::kName, name);
  document.getString(WiringKeys::kExtends, extends);
  document.getString(WiringKeys::kDescription, description);
  document.getBool(WiringKeys::kDebugging, debugging);
  WiringState::UserSections sections = state.getUserSections();
  Kintrovash::List dontCare;
  document.getList(WiringKeys::kDontCareList, dontCare);
  dontCare.getString(WiringKeys::kUserConst, sections.constants);
  dontCare.getString(WiringKeys::kVehicleData, sections.vehicleData);
  dontCare.getString(WiringKeys::kUserInit, sections.init);
  dontCare.getString(WiringKeys::kUserVars, sections.vars);
  state.setName(name);
  state.setExtends(extends);
  state.setDescription(description);
  state.setDebugging(debugging);
  state.setUserSections(sections);

  LoadingScope loading(&state);
  Obsolete obsolete;
  std::vector<LogicalProxy> logicProxies;
  Kintrovash::List components;
  document.getList(WiringKeys::kComponents, components);
  const std::string logicType(1, WiringKeys::kLogicalType);
  for (auto it = components.beginLists(); it != components.endLists(); it.next()) {
    const Kintrovash::List entry = it.getList();
    noteStoredComponent(entry, obsolete);
    std::string type;
    entry.getString(WiringKeys::kType, type);
    if (type != logicType) continue;
    try {
      logicProxies.emplace_back(entry, obsolete);
    } catch (const InvalidComponent&) {
      // Recorded as obsolete; the vehicle loads without it.
    }
  }
  Kintrovash::List gridEntries;
  document.getList(WiringKeys::kGridList, gridEntries);
  APGridList grids;
  grids.fromDictionary(gridEntries, obsolete);
  state.restoreComponents(grids, std::move(logicProxies));
  if (!obsolete.isEmpty()) {
    ErrorLog::printError("Found obsolete component, event or property for vehicle %s\n", name.c_str());
  }
  // The wires look their ends up in the state: they are checked once the
  // components are in place.
  std::vector<LogicalWire> kept;
  Kintrovash::List wires;
  document.getList(WiringKeys::kWires, wires);
  for (auto it = wires.beginLists(); it != wires.endLists(); it.next()) {
    LogicalWire wire(it.getList());
    if (obsolete.checkWire(wire)) kept.push_back(wire);
  }
  state.restoreWires(std::move(kept));
  state.setRead();
  renameNonIdentifiers(state);
  return true;
}

void WiringDocument::renameNonIdentifiers(WiringState& state) {
  // Names become term names of the document and names in the generated
  // code; a name edited into a file that is none would make every later
  // save fail.
  for (int i = 0; i < state.getComponentCount(); ++i) {
    const ComponentProxy* proxy = static_cast<const WiringState&>(state).getProxy(i);
    if (proxy == nullptr || isIceIdentifier(proxy->getName())) continue;
    const std::string name = state.makeUniqueComponentName(proxy->getClassName(), proxy->getName());
    ErrorLog::printWarning("WiringState: component %s is no identifier, renamed %s\n", proxy->getName().c_str(),
                           name.c_str());
    state.getProxy(i)->setName(name);
  }
  for (int i = 0; i < state.getWireCount(); ++i) {
    const std::string old = static_cast<const WiringState&>(state).getWire(i).getName();
    if (isIceIdentifier(old)) continue;
    const std::string name = state.makeUniqueWireName(old);
    ErrorLog::printWarning("WiringState: wire %s is no identifier, renamed %s\n", old.c_str(), name.c_str());
    state.getWire(i).setName(name);
  }
}
