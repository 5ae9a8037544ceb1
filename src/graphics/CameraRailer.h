#ifndef QV_GRAPHICS_CAMERARAILER_H
#define QV_GRAPHICS_CAMERARAILER_H

#include "util/Singleton.h"

// Least form of the camera railer: no camera rail runs yet, so update
// moves nothing; it counts its calls.
class CameraRailer : public Singleton<CameraRailer> {
public:
  void update() { ++mUpdates; }
  int getUpdateCount() const { return mUpdates; }

private:
  int mUpdates = 0;
};

#endif
