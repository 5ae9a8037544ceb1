/*
 * Defines the shell interface's defaulted virtual destructor outside its header.
 */
#include "system/ShellHost.h"

ShellHost::~ShellHost() = default;
