/*
 * Places the bar from the owner's current size, keeping the bar's own width, and refreshes its
 * thumb from the model.
 */
#include "gui/EmbeddedVScroll.h"

#include "gui/CompositeComponent.h"
#include "gui/TextBoxPeer.h"
#include "gui/vcScrollBar.h"

void EmbeddedVScroll::place(CompositeComponent& owner) {
  const float width = mBar->getWidth();
  mBar->setPosition(math::Position(math::Point(owner.getWidth() - width, 0.0f, 0.0f), math::Vector(1, 0, 0),
                                   math::Vector(0, 0, 1)));
  mBar->setSize(width, owner.getHeight() - mGap);
  float first = 0.0f;
  float last = 1.0f;
  mModel->getVerticalScrollFraction(&first, &last);
  mBar->setThumb(first, last);
}

// Four rows give 0.25; the test keeps zero rows from dividing by zero.
float EmbeddedVScroll::rowStep(int rowCount) { return rowCount > 0 ? 1.0f / static_cast<float>(rowCount) : 1.0f; }
