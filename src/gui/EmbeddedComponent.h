#ifndef QV_GUI_EMBEDDEDCOMPONENT_H
#define QV_GUI_EMBEDDEDCOMPONENT_H

// A composite's hold on one of its parts: the part's component, how it is
// drawn (a copy of the functor given, by default the part drawing itself)
// and, in each concrete holder, where it goes in the composite's frame.
#include "gui/ConsoleComponent.h"
#include "util/RCObject.h"
#include "util/RCPtr.h"

#include <memory>

class CompositeComponent;

class EmbeddedComponent : public RCObject {
public:
  explicit EmbeddedComponent(ConsoleComponent* component);
  EmbeddedComponent(ConsoleComponent* component, const ConsoleComponent::DrawFunctor& functor);
  EmbeddedComponent(const EmbeddedComponent&) = delete;
  EmbeddedComponent& operator=(const EmbeddedComponent&) = delete;
  ~EmbeddedComponent() override = default;

  // Draws the part through its functor, in the part's own frame.
  virtual void draw();
  // Sets the part's position and size from the composite's current size.
  virtual void place(CompositeComponent& owner) = 0;

  ConsoleComponent* getComponent() const { return mComponent.get(); }

private:
  std::unique_ptr<ConsoleComponent::DrawFunctor> mFunctor;
  RCPtr<ConsoleComponent> mComponent;
};

#endif
