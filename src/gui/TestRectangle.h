#ifndef QV_GUI_TESTRECTANGLE_H
#define QV_GUI_TESTRECTANGLE_H

// A plain filled rectangle that shows the pointer: green, cyan while the
// pointer is over it. Opaque from the start.
#include "gui/ConsoleComponent.h"

class TestRectangle : public ConsoleComponent {
public:
  TestRectangle();
  ~TestRectangle() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;

  float getRed() const { return mRed; }
  float getGreen() const { return mGreen; }
  float getBlue() const { return mBlue; }

private:
  float mRed = 0.0f;
  float mGreen = 1.0f;
  float mBlue = 0.0f;
};

#endif
