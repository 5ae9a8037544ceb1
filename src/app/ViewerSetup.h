#ifndef QV_APP_VIEWERSETUP_H
#define QV_APP_VIEWERSETUP_H

#include "util/Box.h"
#include "util/Position.h"

#include <cstddef>
#include <string>

// The model viewer's start-up, in place of the console GUI: runs the set-up
// file "text/viewer.setup" (a missing or empty one is fatal), places the
// model named on the command line into the world, puts the world camera
// where it shows the whole model and lights the model from the camera.
void BuildViewer();

// Runs every line of a set-up file (a game file); false, with nothing run,
// when it is missing or empty.
bool runSetupFile(const char* fileName);

// One line of the set-up file: "rem" comments, "skybox <model>" chooses the
// skybox, an empty line does nothing, any other word is warned about.
void readSetupFile(const char* line, size_t length);

// Where the viewer's camera starts for a model with this box (taken with the
// model unturned): in front of the model, to its left and above it, looking
// at the point of the turning axis (the model turns about the vertical line
// through the origin) at the height of the box's centre, from far enough
// that a vertical field of view of fovYDegrees holds the model however it
// is turned. The forward vector's length is the distance to that point.
math::Position viewerCameraFor(const math::Box& box, float fovYDegrees);

// Moves the viewer's light to the camera; nothing before BuildViewer made
// the light.
void placeViewerLight(const math::Position& camera);

// What the viewer tells the player over its frame: why the model named on
// the command line could not be loaded; empty when it was (or none was
// named).
const std::string& viewerNotice();

#endif
