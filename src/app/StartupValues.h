#ifndef QV_APP_STARTUPVALUES_H
#define QV_APP_STARTUPVALUES_H

// The named values the program enters at start-up, before the main loop
// and before the first game file is opened. Readers across the system rely
// on them being present from then on.

// Enters the debug and state flags with their start values, the texts
// drawOverlayText and homeDirectory (empty), the number overdraw (-1) and
// the count MemSnapshotFrames (0).
void registerDebugFlags();

// Enters the product version under the text name "version" and logs it
// under the letter 'w'.
void storeVersionString();

#endif
