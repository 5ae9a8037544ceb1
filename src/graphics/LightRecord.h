#ifndef QV_GRAPHICS_LIGHTRECORD_H
#define QV_GRAPHICS_LIGHTRECORD_H

// One light as the software lighting sees it: colour intensities (0 to 8
// for the lights of models), world position and direction towards the
// light, the same two in the frame of the model being lit, and its kind.
// Shared by the handles that hold it; copied whole into the per-room lists.
struct LightRecord {
  float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float position[3] = {0.0f, 0.0f, 0.0f};
  float direction[3] = {0.0f, 0.0f, 0.0f};
  float objectPosition[3] = {0.0f, 0.0f, 0.0f};
  float objectDirection[3] = {0.0f, 0.0f, 0.0f};
  int directional = 0;
  int attenuated = 0;
  float attenuation = 0.0f;
  bool enabled = true;
  int holders = 0;
};

#endif
