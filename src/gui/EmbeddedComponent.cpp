/*
 * Pairs a counted component with an owned draw functor; a null component draws nothing.
 */
#include "gui/EmbeddedComponent.h"

EmbeddedComponent::EmbeddedComponent(ConsoleComponent* component)
    : mFunctor(new ConsoleComponent::DrawSelfFunctor(component)), mComponent(component) {}

// Cloning lets the caller pass a temporary functor.
EmbeddedComponent::EmbeddedComponent(ConsoleComponent* component, const ConsoleComponent::DrawFunctor& functor)
    : mFunctor(functor.clone()), mComponent(component) {}

void EmbeddedComponent::draw() {
  if (mComponent) mComponent->applyDrawFunctor(*mFunctor);
}
