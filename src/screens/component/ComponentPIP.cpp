#include "screens/component/ComponentPIP.h"

#include "gui/ComponentTree.h"
#include "screens/wiring/WiringPanel.h"

ComponentPIP::ComponentPIP(const std::string& panelName)
    : mPanelName(panelName),
      mPanel(ComponentTree::getInstance()->crucialComponentPtrWithName<WiringPanel>(panelName)) {}

ComponentPIP::BorrowedPanel::BorrowedPanel(WiringPanel& panel)
    : mPanel(panel),
      mSavedPosition(panel.getPosition()),
      mSavedAlpha(panel.getAlpha()),
      mSavedWidth(panel.getWidth()),
      mSavedHeight(panel.getHeight()),
      mSavedZoom(panel.getZoom()),
      mSavedOffsetX(panel.getOffsetX()),
      mSavedOffsetY(panel.getOffsetY()) {}

ComponentPIP::BorrowedPanel::~BorrowedPanel() {
  mPanel.setPosition(mSavedPosition);
  mPanel.setAlpha(mSavedAlpha);
  mPanel.setSize(mSavedWidth, mSavedHeight);
  mPanel.setZoom(mSavedZoom);
  mPanel.setOffsetX(mSavedOffsetX);
  mPanel.setOffsetY(mSavedOffsetY);
}

void ComponentPIP::fitPanelToSelf() {
  mPanel->setPosition(getPosition());
  mPanel->setAlpha(getAlpha());
  mPanel->setSize(getWidth(), getHeight());
  mPanel->setOffsetX(0.0f);
  mPanel->setOffsetY(0.0f);
  mPanel->zoomToFit();
}

void ComponentPIP::drawSelf() {
  if (mPanel == nullptr) return;
  const BorrowedPanel borrowed(*mPanel);
  fitPanelToSelf();
  mPanel->drawSelf();
}
