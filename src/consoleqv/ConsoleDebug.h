#ifndef QV_CONSOLEQV_CONSOLEDEBUG_H
#define QV_CONSOLEQV_CONSOLEDEBUG_H

#include "util/ConsoleCommand.h"

class RegionMode;
class ScreenRegion;

// "toggleconsoledebug": flips the console's debug drawing, a tree of the
// current root's modes and components drawn over the console (not clipped
// to the screen).
class ConsoleDebug : public ConsoleCommand {
public:
  ConsoleDebug();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override { return false; }
};

void setConsoleDebug(bool on);
bool getConsoleDebug();
// The tree's alpha: the console's open fraction, so it fades with the GUI.
void setHierarchyAlpha(float alpha);
// Draws the tree of the current root while the debug drawing is on.
void drawConsoleHierarchy();
// Each answers the next free row.
int drawRegionHierarchy(const ScreenRegion& region, int row, float column);
int drawModeHierarchy(const RegionMode& mode, int row, float column, bool isCurrent);
// GUI units of a tree column and row.
float hierarchyColumnX(float column);
float hierarchyRowY(int row);

#endif
