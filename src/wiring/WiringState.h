#ifndef QV_WIRING_WIRINGSTATE_H
#define QV_WIRING_WIRINGSTATE_H

#include "template/Kintrovash.h"
#include "util/RCObject.h"
#include "wiring/APGridList.h"
#include "wiring/CSSWiringState.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/WSMWiringState.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// The vehicle the player is building: its name and texts, the chassis grids
// with the physical components on them, the logic components, the wires,
// and whether all this differs from the vehicle's files. It is saved as a
// wiring document, read back from one and turned into ICE source.
//
// Pointers and references to components and wires point into the vectors
// and stay valid until the next addition to or removal from the same one.
class WiringState : public CSSWiringState, public WSMWiringState, public RCObject {
public:
  enum State { Invalid = 0, Clean = 1, Dirty = 2 };
  // The folder below the asset tree's root that holds the vehicles.
  static constexpr const char* kVehiclesFolder = "Vehicles";

  WiringState();
  ~WiringState() override;
  WiringState(const WiringState&) = delete;
  WiringState& operator=(const WiringState&) = delete;

  std::string getName() const { return mName; }
  std::string getExtends() const { return mExtends; }
  std::string getDescription() const { return mDescription; }
  void setName(const std::string& name);
  void setExtends(const std::string& extends);
  void setDescription(const std::string& description);
  bool isDebugging() const { return mDebugging; }
  void setDebugging(bool debugging);
  // The author's own sections of the generated code, which the wiring
  // document carries from one save to the next unchanged.
  struct UserSections {
    std::string constants;
    std::string vehicleData;
    std::string init;
    std::string vars;
  };
  UserSections getUserSections() const { return {mUserConst, mVehicleData, mUserInit, mUserVars}; }
  void setUserSections(const UserSections& sections);

  bool isValid() const { return mState != Invalid; }
  void setValid() { mState = Clean; }
  bool isDirty() const { return mState == Dirty; }
  // Clean and Dirty change places; Invalid stays.
  void setDirty(bool dirty);
  int getState() const { return mState; }

  // The wiring state whose document is being read, or null.
  static WiringState* getLoadingState();
  static void setLoadingState(WiringState* state);
  // Notes a part of the document being read that was dropped as damaged
  // ("component Radar1"), for the player's message; nothing happens
  // without a loading state.
  static void noteDropped(const std::string& part);


  // --- the wiring screen's operations ---
  LogicalWire* addWire(int sourceID, int destID, int wireType) override;
  bool removeWire(const LogicalWire* wire) override;
  int getWireCount() const override { return static_cast<int>(mWireList.size()); }
  LogicalWire& getWire(int index) override;
  const LogicalWire& getWire(int index) const override;
  std::string makeUniqueWireName(const std::string& wanted) const override;
  LogicalProxy* addLogicComponent(const LogicalProxy& prototype) override;
  bool removeLogicComponent(const LogicalProxy& proxy) override;
  int getComponentCount() const override;
  ComponentProxy* getProxy(int index) override;
  const ComponentProxy* getProxy(int index) const override;
  ComponentProxy* getProxyByID(int id) override;
  const ComponentProxy* getProxyByID(int id) const override;
  int getLogicComponentCount() const override { return static_cast<int>(mLogicProxies.size()); }
  const LogicalProxy* getLogicProxy(int index) const override;

  // --- the component screen's operations ---
  void setGridList(const APGridList& grids) override;
  const APGridList& getGridList() const override { return mGridList; }
  void setChassisModel(const std::string& model) override;
  const std::string& getChassisModel() const override { return mChassisModel; }
  std::string makeUniqueComponentName(const std::string& className, const std::string& wanted) const override;
  void clearGridList() override;
  void deselectAll() override;
  bool canPlaceComponent(float x, float y, const PhysicalProxy& proxy) const override;
  bool placeComponent(float x, float y, PhysicalProxy& proxy) override;
  bool isOccupied(float x, float y) const override;
  bool selectComponentAt(float x, float y) override;
  bool removeSelectedComponent() override;
  bool removeComponentAt(float x, float y) override;
  void maskFootprint(float x, float y, const PhysicalProxy& proxy) override;
  void clearMasks() override;
  bool removeGridComponent(float x, float y, PhysicalProxy& removed) override;
  PhysicalProxy* getSelectedComponent() override;
  int getPlacedComponentCount() const override;
  PhysicalProxy* getPlacedComponent(int index) override;
  bool loadFromVehicle(VMProxy& proxy) override;
  bool resetVehicle(const std::string& extends, const std::string& name, const std::string& description) override;
  std::string makeUniqueVehicleName(const std::set<std::string>& taken, const std::string& wanted) const override;
  // A vehicle of the user's folder, not taken, that was made from the chassis
  // and is still as it was made (the description given, no component, no
  // wire), with a name as makeUniqueVehicleName gives for the wanted one;
  // empty when there is none. A bare chassis loaded again takes it rather
  // than making three more files.
  std::string findBareVehicle(const std::set<std::string>& taken, const std::string& wanted,
                              const std::string& extends, const std::string& description) const;
  bool renameVehicle(const std::string& newName) override;
  bool copyVehicle(const std::string& newName) override;
  std::string makeUniqueName(const std::set<std::string>& taken, const std::string& wanted) const override;
  // Sets the new name and saves and compiles under it, with the console's
  // loading screen up; a failed compile is logged naming oldText.
  bool changeNameAndCompile(const std::string& newName, const std::string& oldText);

  // Moves every wire of the component into the held wires, which forget
  // what they held before.
  void setAsideWiresOf(int componentID);
  int getHeldComponentID() const { return mHeldComponentID; }
  int getHeldWireCount() const { return static_cast<int>(mHeldWires.size()); }

  // --- the vehicle's files, below the asset tree's root ---
  // "Vehicles/" + user + "/" + name; empty, with a log line, when the
  // vehicle name or the user name cannot be part of a path.
  std::string getVehicleBasePath(const std::string& name) const;
  std::string getVehicleBasePath() const { return getVehicleBasePath(mName); }
  std::string getICEPath(const std::string& name) const;
  std::string getICEPath() const { return getICEPath(mName); }
  std::string getVMFPath(const std::string& name) const;
  std::string getVMFPath() const { return getVMFPath(mName); }
  std::string getFullBasePath(const std::string& name) const;
  std::string getFullBasePath() const { return getFullBasePath(mName); }
  std::string getFullICEPath(const std::string& name) const;
  std::string getFullICEPath() const { return getFullICEPath(mName); }
  std::string getFullVMFPath(const std::string& name) const;
  std::string getFullVMFPath() const { return getFullVMFPath(mName); }
  // The preferences directory, the file name, "XXXXXX" and the extension.
  static std::string makeSnapshotPath(const std::string& path);

  // Writes the document and the generated source of a dirty vehicle;
  // anything else is left alone and answers true. The files are replaced
  // whole or not at all; Clean once the document is in place.
  bool save(std::ostream& errors);
  bool save(std::string& errors);
  // Saves, then compiles the source into the vehicle's class file; true
  // only when the class file was written from the current state.
  bool saveAndCompile(std::ostream& errors);
  bool saveAndCompile(std::string& errors);
  // saveAndCompile when the state is Dirty, its last build in this run
  // failed, or its class file is missing or older than its document;
  // otherwise true with nothing written, compiled or posted.
  bool saveAndCompileIfDirty(std::ostream& errors);
  // Why the last saveAndCompile could not write the document, the source
  // or the class file (the system's reason, "No space left on device");
  // empty when it wrote them or failed for another reason.
  const std::string& saveFailure() const { return mSaveFailure; }
  // True once a source generated from the current state has compiled.
  bool isBuilt() const { return mBuilt && mState != Dirty; }
  // The class file beside the document is there and not older than it.
  bool hasCurrentClassFile() const;
  // Reads base path + ".wst"; false, with the state Invalid, when it
  // cannot be read.
  bool load(const std::string& basePath, std::ostream& errors);
  bool loadVehicle(const std::string& name, std::ostream& errors);
  bool loadVehicle(const std::string& name, std::string& errors);
  // Writes the document into the preferences directory; tag may be null.
  bool snapshot(const char* tag);

  // The state as its wiring document and back (WiringDocument).
  Kintrovash::List toDictionary() const;
  bool fromDictionary(const Kintrovash::List& document);
  // New IDs for every component and wire; the wires follow their ends, and
  // a wire whose end names no component is dropped as damage.
  void remapIDs();

  // --- a wiring document read back into the state ---
  // The document's components as they were stored, names and IDs
  // included, in place of the state's.
  void restoreComponents(const APGridList& grids, std::vector<LogicalProxy> logicProxies);
  // The document's wires, in place of the state's; they look their ends up
  // in the state, so they come after the components.
  void restoreWires(std::vector<LogicalWire> wires);
  // What was read is the document's: Clean, with no source or build made
  // from it yet.
  void setRead();

  // The asset tree's root ("." without one), below which the vehicles are.
  static std::string rootDirectory();

private:
  // The grid list's look-ups of placed components change nothing, but
  // answer changeable proxies; the read-only forms hand them out as const.
  APGridList& placed() const { return const_cast<APGridList&>(mGridList); }
  // Runs the code-generation template over the document into the ".ice";
  // the old source stays unless the run was clean.
  bool generateSource(const Kintrovash::List& document, std::ostream& errors);
  bool checkPathNames(const std::string& name, const std::string& user) const;
  // A name the vehicle may move to: a path name whose files, if any, are
  // this vehicle's own.
  bool isFreeVehicleName(const std::string& newName) const;
  // Tells the asset tree of the class file just compiled.
  void noteClassFile() const;

  std::string mName;
  std::string mExtends;
  std::string mDescription;
  std::string mUserConst;
  std::string mUserInit;
  std::string mUserVars;
  std::string mVehicleData;
  bool mDebugging = false;
  APGridList mGridList;
  std::string mChassisModel;
  std::vector<LogicalProxy> mLogicProxies;
  std::vector<LogicalWire> mWireList;
  std::vector<LogicalWire> mHeldWires;
  int mHeldComponentID = -1;
  int mState = Invalid;
  // The source file holds code generated from the current state, and
  // whether that code compiled.
  bool mSourceCurrent = false;
  bool mBuilt = false;
  // The last saveAndCompile did not end with a class file: the class on
  // disk, if any, is not this state's.
  bool mBuildFailed = false;
  // The damaged parts the last load of the document dropped.
  std::vector<std::string> mDropped;
  std::string mSaveFailure;
};

#endif
