/*
 * Places the bar from the owner's current size and refreshes its thumb from the model.
 */
#include "gui/EmbeddedHScroll.h"

#include "gui/CompositeComponent.h"
#include "gui/TextBoxPeer.h"
#include "gui/vcScrollBar.h"

void EmbeddedHScroll::place(CompositeComponent& owner) {
  const float height = mBar->getHeight();
  mBar->setPosition(math::Position(math::Point(0.0f, 0.0f, owner.getHeight() - height), math::Vector(1, 0, 0),
                                   math::Vector(0, 0, 1)));
  // An owner 200 wide with a gap of 10 gets a bar 190 long.
  mBar->setSize(owner.getWidth() - mGap, height);
  float first = 0.0f;
  float last = 1.0f;
  mModel->getHorizontalScrollFraction(&first, &last);
  mBar->setThumb(first, last);
}
