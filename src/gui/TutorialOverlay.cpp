/*
 * Holds the out-of-line destructor that each implementation's own destructor calls.
 */
#include "gui/TutorialOverlay.h"

TutorialOverlay::~TutorialOverlay() = default;
