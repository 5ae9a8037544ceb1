#ifndef QV_GUI_VCCOLOR_H
#define QV_GUI_VCCOLOR_H

// The colour chooser: a row (or, when taller than wide, a column) of cells
// in the palette's colours, value i showing palette entry i + 1, with a
// white frame around the chosen one. The cell under a press is chosen
// when the button comes up, wherever that happens.
#include "gui/ValueControl.h"
#include "util/Color.h"

class vcColor : public ValueControl {
public:
  explicit vcColor(int nColors);
  ~vcColor() override = default;

  void drawSelf() override;
  // Lays the cells out; a chooser is sized after it is made.
  void setSize(float width, float height) override;
  bool mouseUp(bool left) override;
  bool mouseDown(bool left, float x, float y) override;
  bool mouseDrag(float x, float y) override;

  void setColor(const Color& frame) { mFrameColor = frame; }

  float getCellWidth() const { return mCellWidth; }
  float getCellHeight() const { return mCellHeight; }
  float getCellStepX() const { return mCellStepX; }
  float getCellStepY() const { return mCellStepY; }

private:
  int cellCount() const;

  Color mFrameColor;
  float mPressX = 0.0f;
  float mPressY = 0.0f;
  float mBorder = 2.0f;
  float mCellWidth = 0.0f;
  float mCellHeight = 0.0f;
  float mCellStepX = 0.0f;
  float mCellStepY = 0.0f;
};

#endif
