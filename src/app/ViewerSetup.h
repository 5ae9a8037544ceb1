#ifndef QV_APP_VIEWERSETUP_H
#define QV_APP_VIEWERSETUP_H

#include <cstddef>

// The model viewer's start-up, in place of the console GUI: runs the set-up
// file "text/viewer.setup" (a missing or empty one is fatal) and places the
// model named on the command line into the world.
void BuildViewer();

// Runs every line of a set-up file (a game file); false, with nothing run,
// when it is missing or empty.
bool runSetupFile(const char* fileName);

// One line of the set-up file: "rem" comments, "skybox <model>" chooses the
// skybox, an empty line does nothing, any other word is warned about.
void readSetupFile(const char* line, size_t length);

#endif
