#ifndef QV_CONSOLEQV_HOLOBOX_HOLOBRICK_H
#define QV_CONSOLEQV_HOLOBOX_HOLOBRICK_H

#include "gui/ConsoleComponent.h"
#include "util/RCPtr.h"
#include "vm/VMProxy.h"

#include <string>

struct Event;

// A tile of a holo box standing for one compiled class: a component
// class, a chassis or a stored vehicle. Vehicle construction makes the
// real ones; the console only shows, selects and asks them. Vehicle and
// chassis bricks are named namePrefix() followed by their class file path.
class HoloBrick : public ConsoleComponent {
public:
  // What the brick stands for, in place of asking its class at run time.
  enum class Kind { Logical, Physical, Vehicle, Chassis };

  static constexpr const char* kNamePrefix = "Brick: ";
  static std::string namePrefix() { return kNamePrefix; }

  ~HoloBrick() override = default;

  virtual Kind getKind() const = 0;
  // Whether the brick holds a machine proxy of its class (the class loaded).
  virtual bool hasProxy() const = 0;
  virtual RCPtr<VMProxy> getProxy() const = 0;
  // Reloads the class file and re-reads its ICE data.
  virtual bool reloadClass() = 0;
  // Whether the current scenario lets the player use it.
  virtual bool isAuthorized() = 0;
  virtual void setSelected(bool selected) = 0;
  // Tells the screens that the brick was chosen (its own events).
  virtual void select() = 0;
  virtual void setScaleX(float scale) = 0;
  virtual void setScaleZ(float scale) = 0;
  // For vehicle and chassis bricks, the chassis model of the vehicle.
  virtual std::string getChassisModelName() const { return std::string(); }

  bool isVehicleKind() const { return getKind() == Kind::Vehicle || getKind() == Kind::Chassis; }
};

// Reads a brick's MajorChange or ComponentSelected: its text is the name,
// a line feed and the description ('|' for line breaks); i the point cost,
// f the weight. False (name, description and cost untouched) when the text
// holds no part; the weight is always set, f truncated toward zero.
bool getDescriptionPartsAndWeight(const Event& event, std::string& name, std::string& description, int& pointCost,
                                  int& weight);

#endif
