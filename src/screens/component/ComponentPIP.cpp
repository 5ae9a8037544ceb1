/*
 * Draws another component inside this one's rectangle by overwriting its settings for the length
 * of one drawSelf call. The order is save, fit, draw, restore, and the saved fields mean something
 * only during that call.
 */
#include "screens/component/ComponentPIP.h"

#include "gui/ComponentTree.h"
#include "screens/wiring/WiringPanel.h"

ComponentPIP::ComponentPIP(const std::string& panelName)
    : mPanelName(panelName),
      mPanel(ComponentTree::getInstance()->crucialComponentPtrWithName<WiringPanel>(panelName)) {}

void ComponentPIP::savePanelState() {
  mSavedPosition = mPanel->getPosition();
  mSavedAlpha = mPanel->getAlpha();
  mSavedWidth = mPanel->getWidth();
  mSavedHeight = mPanel->getHeight();
  mSavedZoom = mPanel->getZoom();
  mSavedOffsetX = mPanel->getOffsetX();
  mSavedOffsetY = mPanel->getOffsetY();
}

void ComponentPIP::restorePanelState() {
  mPanel->setPosition(mSavedPosition);
  mPanel->setAlpha(mSavedAlpha);
  mPanel->setSize(mSavedWidth, mSavedHeight);
  mPanel->setZoom(mSavedZoom);
  mPanel->setOffsetX(mSavedOffsetX);
  mPanel->setOffsetY(mSavedOffsetY);
}

void ComponentPIP::fitPanelToSelf() {
  mPanel->setPosition(getPosition());
  mPanel->setAlpha(getAlpha());
  mPanel->setSize(getWidth(), getHeight());
  mPanel->setOffsetX(0.0f);
  mPanel->setOffsetY(0.0f);
  // Runs after the size is set, and it changes the zoom, which is why the zoom is saved too.
  mPanel->zoomToFit();
}

void ComponentPIP::drawSelf() {
  if (mPanel == nullptr) return;
  savePanelState();
  // The destructor restores the panel even when fitting or drawing throws; it is declared after
  // the save so it cannot write back unsaved values.
  struct Restore {
    ComponentPIP& pip;
    ~Restore() { pip.restorePanelState(); }
  } const restore{*this};
  fitPanelToSelf();
  mPanel->drawSelf();
}
