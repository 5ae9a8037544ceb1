#ifndef QV_CONSTRUCTION_HOLOBOXBRICK_H
#define QV_CONSTRUCTION_HOLOBOXBRICK_H

#include "consoleqv/holobox/HoloBrick.h"
#include "util/RCPtr.h"
#include "vm/VMProxy.h"

#include <string>

struct Event;
class ComponentProxy;
class VirtualMachine;

// The common base of the bricks of construction: one tile of a holo box
// standing for a compiled ICE class, held in a VM proxy of its own. It asks
// the class for its description and the catalogue data of a component
// (texture, properties, events, point cost, priority) and writes them into
// the prototype a concrete brick keeps, answers whether the chosen scenario
// allows the class, and lays down the text of a ComponentSelected event.
class HoloBoxBrick : public HoloBrick {
public:
  static constexpr const char* kNoDescription = "<no description provided>";

  HoloBoxBrick();
  // A new proxy for the class name or .vmf path, made with that system
  // object; the class loads on the proxy's first use.
  HoloBoxBrick(const std::string& sourceName, const std::string& systemObjectName);
  explicit HoloBoxBrick(const RCPtr<VMProxy>& proxy);
  HoloBoxBrick(const HoloBoxBrick& other);
  HoloBoxBrick& operator=(const HoloBoxBrick& other);
  ~HoloBoxBrick() override;

  static const std::string& namePrefix();

  // The default look: a flat quad, yellow while highlighted, else green.
  void drawSelf() override;
  // A left press toggles the highlight; nothing is ever taken.
  bool handleComponentEvent(const Event& event) override;

  bool hasProxy() const override { return static_cast<bool>(mProxy); }
  virtual const std::string& getClassName() const { return mClassName; }
  virtual const std::string& getDescription() const { return mDescription; }
  // The scenario's answer for the class name and the proxy's machine.
  bool isAuthorized() override;
  void setSelected(bool selected) override { mSelected = selected; }
  bool isSelected() const { return mSelected; }
  bool isHighlighted() const { return mHighlighted; }
  // Reads the class's ICE data into the brick and its prototype.
  virtual bool initialize() = 0;
  // Loads the class file again and reads its data once more.
  bool reloadClass() override;
  RCPtr<VMProxy> getProxy() const override { return mProxy; }
  void select() override = 0;
  void setScaleX(float scale) override { mWidthScale = scale; }
  void setScaleZ(float scale) override { mHeightScale = scale; }

  const std::string& getSourceName() const { return mSourceName; }
  void releaseProxy() { mProxy = RCPtr<VMProxy>(); }
  void setWidthScale(float scale) { mWidthScale = scale; }
  float getWidthScale() const { return mWidthScale; }
  void setHeightScale(float scale) { mHeightScale = scale; }
  float getHeightScale() const { return mHeightScale; }

  // Takes a ComponentSelected apart: title, first description line and
  // point cost; false, with nothing changed, for a text without a part.
  static bool getDescriptionParts(const Event& event, std::string& title, std::string& description,
                                  int& pointCost);
  // The same; the weight is set from f (truncated) in any case.
  static bool getDescriptionPartsAndWeight(const Event& event, std::string& title, std::string& description,
                                           int& pointCost, int& weight);

protected:
  // The first step of every initialize: the class name from the loaded
  // machine (into the prototype too, when given). False, with the proxy
  // released, when the class does not load.
  bool initializeClassName(ComponentProxy* prototype);
  void readDescription(ComponentProxy* prototype);
  void readTextureName(ComponentProxy* prototype);
  void readPropertyStrings(ComponentProxy* prototype);
  void readEventNames(ComponentProxy* prototype);
  void readPointCostAndPriority(ComponentProxy* prototype);
  // The proxy's machine, or null.
  VirtualMachine* getVM() const;
  // Sends ComponentSelected at once and queues HelpSelection for the
  // brick's class: the component bricks' announcement.
  void announceComponent(int pointCost, float weight);

private:
  void copyFields(const HoloBoxBrick& other);

  bool mHighlighted = false;
  bool mSelected = false;
  std::string mSourceName;
  float mWidthScale = 1.0f;
  float mHeightScale = 1.0f;
  RCPtr<VMProxy> mProxy;
  std::string mDescription;
  std::string mClassName;
};

// Reports a condition that data (a class, a model, a path) made false, with
// its text, and goes on: the caller skips the step.
void reportConstructionCondition(const char* where, const char* condition);

#endif
