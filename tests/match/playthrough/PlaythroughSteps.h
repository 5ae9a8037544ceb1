#ifndef QV_TESTS_MATCH_PLAYTHROUGH_PLAYTHROUGHSTEPS_H
#define QV_TESTS_MATCH_PLAYTHROUGH_PLAYTHROUGHSTEPS_H

// The steps and lookups the playthroughs share: targets found through the
// component tree's own hit test, drags as a player makes them, the scenario
// menus and the bins, and what the arena holds during a match.
#include "graphics/Camera.h"
#include "support/run/GameRun.h"
#include "world/Arena.h"
#include "world/SlowProjectile.h"
#include "world/UnaryObjectFunctorBase.h"
#include "world/Vehicle.h"
#include "world/World.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

class ConsoleComponent;

namespace playthrough {

bool modeActive(const char* mode);
ConsoleComponent* component(const std::string& name);

// The middle of the pixels inside the parent's box whose hit, by the tree's
// own hit test, names the wanted component or brick.
bool findByHit(const std::string& parent, const std::string& wanted, int& x, int& y);

// A pixel of the panel's own background as far from every tile as the
// panel's box allows, by the tree's hit test.
bool findBackground(const std::string& parent, int& x, int& y);

// A drag as a player makes it: the pointer to the source, a press, moves in
// steps (well past the drag threshold) to the target, a release there; then
// the game's pointer and the X server's are noted ("pointers after <name>").
// Source and target pixels are looked up when the drag's steps run.
using PixelLookup = std::function<bool(int&, int&)>;
void addDrag(qvtest::GameRun& run, const std::string& name, PixelLookup source, PixelLookup target,
             qvtest::GameRun::Condition done);

// The login screen, then a new player of that name typed and made with New
// player: notes "user row <name>" for each row of the user list and "user
// list selects <name>", once the list has held a row for more than
// `settlePasses` passes.
void addNewPlayer(qvtest::GameRun& run, const std::string& name, int settlePasses);

// A timer dragged from the logic bin onto the wiring panel's background;
// notes "logic component <name> of <class>" for each logic component.
void addTimerDrop(qvtest::GameRun& run, const std::string& name);

// Notes "slot <team>_<n> loaded|empty type <t> points <p> <class>" for each slot.
void noteSlots(qvtest::GameRun& r);

// Counts the vehicles and rounds of the arena, noting where each vehicle is.
class VehicleCounter : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    if (auto* vehicle = dynamic_cast<Vehicle*>(object)) {
      ++vehicles;
      const math::Point at = vehicle->getPosition().point();
      std::ostringstream line;
      line << "vehicle " << id << " at " << at.x << " " << at.y << " " << at.z;
      places.push_back(line.str());
    }
    if (dynamic_cast<SlowProjectile*>(object) != nullptr) ++rounds;
  }
  int vehicles = 0;
  int rounds = 0;
  std::vector<std::string> places;
};

void noteVehicles(qvtest::GameRun& r);
int vehicleCount();
int roundsInFlight();

// Points at the row of the menu whose text holds the title and clicks it,
// at the pixel the menu itself maps to that row.
qvtest::GameRun::Action clickMenuRow(const std::string& menuName, const std::string& title);
// Notes "<menu> row [<text>]" for every row of the menu.
void noteMenuRows(qvtest::GameRun& r, const std::string& menuName);
// Notes "<box> row <i> <category>:" and " [<brick>]" for each brick of
// every row the holo box shows.
void noteBinRows(qvtest::GameRun& r, const std::string& boxName);
// The row of the holo box's shown rows that holds the brick, -1 when none.
int binRowOf(const std::string& boxName, const std::string& brick);
// The middle of a row of the open drop-down's list.
bool listRowPixel(const std::string& dropdown, int wanted, int& x, int& y);
// The steps that bring the holo box's row holding the brick into view
// through its pick row ("<box>PickRow"): its list opened, the row clicked,
// and the brick standing in the middle of the box.
void addRowPick(qvtest::GameRun& run, const std::string& name, const std::string& box, const std::string& brick);

// Where each vehicle of the arena is, with its team.
struct VehiclePlace {
  ObjectID id = 0;
  int team = 0;
  math::Point at;
};

class VehiclePlaces : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    auto* vehicle = dynamic_cast<Vehicle*>(object);
    Arena* arena = World::getInstance()->getArena();
    if (vehicle == nullptr || arena == nullptr) return;
    places.push_back(VehiclePlace{id, arena->getTeam(id), vehicle->getPosition().point()});
  }
  std::vector<VehiclePlace> places;
};
std::vector<VehiclePlace> vehiclePlaces();
// The pixel the camera shows the point at; false behind it.
bool projected(const Camera& camera, const math::Point& point, int& x, int& y);
// Notes "<when> team <t> at <x> <y> <z> pixel <px> <py>" for each vehicle.
void noteVehiclePlaces(qvtest::GameRun& r, const std::string& when);
// The x of the team's first vehicle, or the fallback without one.
float teamX(int team, float fallback);
// The x of the Sprint's finish line.
float finishX();
// The camera of the race's first frame, and where the player's vehicle stood.
Camera* raceCamera();
float& sprintStartX();

// In the game: what the user file on disk holds.
std::string userFileText(const std::string& user);
// "user file holds the <what>'s completion" (or "lacks") for Ada.
std::string completionOnDisk(const std::string& scenario, const std::string& what);
// The results screen's way back, and the console shown again after it.
void leaveResults(qvtest::GameRun& r);
bool backInConsole(qvtest::GameRun& r);
// The match's first frame after the count, with the console gone.
bool matchStarted();
// The scenario category's menu shown through the console's controls.
void addCategory(qvtest::GameRun& run, const std::string& name, const std::string& category);

// The lines of the log the game marked as errors ("Error: " at the start):
// a start and a normal play write none.
std::vector<std::string> errorLines(const std::string& log);

}  // namespace playthrough

#endif
