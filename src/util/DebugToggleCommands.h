#ifndef QV_UTIL_DEBUGTOGGLECOMMANDS_H
#define QV_UTIL_DEBUGTOGGLECOMMANDS_H

#include "util/FlagToggleCommand.h"

// The debug toggles of the core: each shows or sets one flag that another
// subsystem consults (the camera, portal visibility, the debug display, GUI
// buttons, event logging, quick help, the end of a scenario, component
// authorisation, the command console).

class FreezeCamCommand : public FlagToggleCommand {
public:
  FreezeCamCommand();
};

class FillClipVolumesCommand : public FlagToggleCommand {
public:
  FillClipVolumesCommand();
};

class DrawClipVolumesCommand : public FlagToggleCommand {
public:
  DrawClipVolumesCommand();
};

class DrawLightPosCommand : public FlagToggleCommand {
public:
  DrawLightPosCommand();
};

class DrawDebugHUDCommand : public FlagToggleCommand {
public:
  DrawDebugHUDCommand();
};

class DrawExtendedHUDCommand : public FlagToggleCommand {
public:
  DrawExtendedHUDCommand();
};

class DrawButtonBordersCommand : public FlagToggleCommand {
public:
  DrawButtonBordersCommand();
};

class LogEventsCommand : public FlagToggleCommand {
public:
  LogEventsCommand();
};

class ShowComponentInfoCommand : public FlagToggleCommand {
public:
  ShowComponentInfoCommand();
};

class ReturnOnEndScenarioCommand : public FlagToggleCommand {
public:
  ReturnOnEndScenarioCommand();
};

class AuthorizeAllCommand : public FlagToggleCommand {
public:
  AuthorizeAllCommand();
};

class ShowMouseCoordsCommand : public FlagToggleCommand {
public:
  ShowMouseCoordsCommand();
};

#endif
