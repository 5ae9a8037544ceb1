#ifndef QV_GUI_COMPOSITECOMPONENT_H
#define QV_GUI_COMPOSITECOMPONENT_H

// A component built of parts (a dropdown's button, field and list; a list's
// scroll bars). A part is named after the composite: its name, a dot and
// the part's own name; its events are addressed to the composite. Parts
// are drawn in the order added inside the composite's frame, hit before
// the composite itself, and given the events addressed to them (or,
// untargeted, offered to each in turn).
#include "gui/ConsoleComponent.h"
#include "gui/EmbeddedComponent.h"
#include "util/RCPtr.h"

#include <string>
#include <vector>

class CompositeComponent : public ConsoleComponent {
public:
  using Parts = std::vector<RCPtr<EmbeddedComponent>>;

  CompositeComponent() = default;
  ~CompositeComponent() override = default;

  void drawSelf() override;
  ConsoleComponent* componentWithName(const std::string& name) override;
  // This composite when a part answers to the name or it does itself.
  ConsoleComponent* componentWithNameConst(const std::string& name) override;
  // Renames the parts, then itself.
  void setName(const std::string& name) override;
  bool handleComponentEvent(const Event& event) override;
  void setPosition(const math::Position& position) override;
  void setSize(float width, float height) override;
  void setAlpha(float alpha) override;
  bool isComposite() const override { return true; }
  std::string componentAt(float x, float y) override;

  // Takes the holder; names its component and addresses its events to the
  // composite. The part is not placed until the next layout.
  virtual void addComponent(const std::string& partName, EmbeddedComponent* part);
  virtual void removeComponent(const std::string& partName);
  virtual EmbeddedComponent* findPartByName(const std::string& partName);
  virtual EmbeddedComponent* findPart(const RCPtr<ConsoleComponent>& component);
  virtual void layoutParts();

  Parts::const_iterator begin() const { return mParts.begin(); }
  Parts::const_iterator end() const { return mParts.end(); }

private:
  Parts::iterator partNamed(const std::string& partName);

  Parts mParts;
};

#endif
