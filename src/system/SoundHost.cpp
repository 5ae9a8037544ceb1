/*
 * Supplies the sound interface's defaulted virtual destructor, out of line.
 */
#include "system/SoundHost.h"

SoundHost::~SoundHost() = default;
