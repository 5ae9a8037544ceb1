#ifndef QV_CONSOLEQV_LOADINGINDICATOR_H
#define QV_CONSOLEQV_LOADINGINDICATOR_H

#include "gui/ConsoleComponent.h"
#include "gui/Label.h"
#include "gui/Ornamentation.h"
#include "util/Color.h"

#include <string>

// "Loading..." on a coloured rectangle with a bright border, drawn only
// while the named flag "areLoading" is set (between beginLoading and
// endLoading). It lays out its background and text on its first visible
// frame and keeps that layout. It takes no events, and while it is not
// shown the pointer's hit test passes through it to what lies under it.
class LoadingIndicator : public ConsoleComponent {
public:
  static constexpr const char* kText = "Loading...";
  static constexpr int kBorderWidth = 5;

  LoadingIndicator(Color background, Color bright, Color dark);
  ~LoadingIndicator() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event&) override { return false; }
  std::string componentAt(float x, float y) override;
  // The indicator, its text and its background alike.
  void setAlpha(float alpha) override;

  const Label& getLabel() const { return mTextLabel; }
  const Ornamentation& getBackground() const { return mBackground; }
  bool needsLayout() const { return mNeedsLayout; }

private:
  void layOut();

  Ornamentation mBackground;
  Label mTextLabel;
  Color mBackgroundColor;
  Color mBrightColor;
  Color mDarkColor;  // kept with the indicator; nothing draws it
  Color mCurrentColor;
  bool mNeedsLayout = true;
};

#endif
