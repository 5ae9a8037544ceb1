#ifndef QV_CONSOLEQV_CONSOLESTANDINS_H
#define QV_CONSOLEQV_CONSOLESTANDINS_H

#include "consoleqv/VehiclePreviewView.h"
#include "consoleqv/WiringPanelView.h"

// The console's own wiring panel and vehicle preview, made while vehicle
// construction has installed none, so that the wiring screen binds and the
// console runs.

// Nothing is ever selected; it draws its outline and its name, and fitting
// changes nothing.
class StandInWiringPanel : public WiringPanelView {
public:
  static constexpr float kDefaultZoom = 0.5625f;

  void drawSelf() override;
  bool handleComponentEvent(const Event&) override { return false; }

  int getSelectionType() override { return kSelectedNothing; }
  ComponentProxy* getSelectedComponent() override { return nullptr; }
  LogicalWire* getSelectedWire() override { return nullptr; }
  void confirmSelectionChange() override {}
  void clearSelection() override { ++mClearCount; }
  void setWireColor(int colour) override { mWireColor = colour; }
  float getZoom() const override { return mZoom; }
  void setZoom(float zoom) override { mZoom = zoom; }
  float getOffsetX() const override { return mOffsetX; }
  float getOffsetY() const override { return mOffsetY; }
  void setOffsetX(float offset) override { mOffsetX = offset; }
  void setOffsetY(float offset) override { mOffsetY = offset; }
  void zoomToFit() override {}
  void showVehicle() override {}

  int getWireColor() const { return mWireColor; }
  // How often the selection was cleared (the game checks read it).
  int getClearCount() const { return mClearCount; }

private:
  float mZoom = kDefaultZoom;
  float mOffsetX = 0.0f;
  float mOffsetY = 0.0f;
  int mWireColor = 0;
  int mClearCount = 0;
};

// Stores its settings and draws nothing.
class StandInVehiclePreview : public VehiclePreviewView {
public:
  explicit StandInVehiclePreview(float scaling = 1.0f) : mScaling(scaling) {}

  void drawSelf() override {}
  bool handleComponentEvent(const Event&) override { return false; }

  void setZoom(float zoom) override { mZoom = zoom; }
  void resetZoom() override { mZoom = 1.0f; }
  void setViewCenter(float x, float y) override {
    mCenterX = x;
    mCenterY = y;
  }
  void setShowGrid(bool show) override { mShowGrid = show; }
  void drawPhysicalComponents(float) override {}

  float getScaling() const { return mScaling; }
  float getZoom() const { return mZoom; }
  float getCenterX() const { return mCenterX; }
  float getCenterY() const { return mCenterY; }
  bool getShowGrid() const { return mShowGrid; }

private:
  float mScaling;
  float mZoom = 1.0f;
  float mCenterX = 0.0f;
  float mCenterY = 0.0f;
  bool mShowGrid = true;
};

#endif
