#ifndef QV_GUI_VCSLIDER_H
#define QV_GUI_VCSLIDER_H

// The horizontal slider: a bracket-shaped track with the minimum written
// at its left end and the maximum at its right end, a notch at the value
// and the snapped value written above the notch. The notch is dragged; a
// press beside it steps the value, by the fine step with the left button
// and by the snap step with the right one.
#include "gui/ValueControl.h"

#include <string>

class vcSlider : public ValueControl {
public:
  static constexpr const char* kNotchTexture = "textures/txbs_slider_notch.tga";

  vcSlider(float minVal, float maxVal, float startVal, float incVal, float snapValue);
  ~vcSlider() override = default;

  void drawSelf() override;
  bool mouseDown(bool left, float x, float y) override;
  bool mouseDrag(float x, float y) override;

  // Between value and position along the slider (GUI units from its left
  // edge). A slider with no room for its range, or with no range, maps
  // every value to the range's start and every position to the minimum.
  float valueToX(float value) const;
  float xToValue(float x) const;
  // The value under x, clamped, with the change notifications.
  void setValueFromX(float x);

  // The bound labels as written at the slider's ends.
  std::string minText() const;
  std::string maxText() const;
  // The snapped value as written over the notch.
  std::string valueText() const;

private:
  struct Geometry {
    float minWidth;
    float maxWidth;
    float start;   // where the minimum lies
    float length;  // over which the value runs
  };
  // Reports a slider too narrow for its labels.
  Geometry geometry() const;
  // Whether the mapping has a length and a range to divide by.
  bool mapsValues(const Geometry& g) const;
};

#endif
