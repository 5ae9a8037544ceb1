#ifndef QV_UTIL_COMMANDANCHORS_H
#define QV_UTIL_COMMANDANCHORS_H

// The units of this library that hold nothing but static command objects.
// The command registry calls their anchors when it is made, so that the
// linker keeps those units (and so their commands) in every program that
// runs console commands.
void anchorBuiltinCommands();
void anchorExecCommand();
void anchorGlutFileLoggingCommand();

inline void linkCoreCommands() {
  anchorBuiltinCommands();
  anchorExecCommand();
  anchorGlutFileLoggingCommand();
}

#endif
