/*
 * Keeps two script programs as C string literals, ready to be compiled and run on a machine. The
 * scenario stores its system object in init, which must run first, and methods such as volume pass
 * their arguments to one built-in and return its result, so a caller can drive that built-in by
 * method name. The point methods build their own Point, except attachNowhere, whose Point is
 * declared but never created with new. notBuilt folds two boolean results into one float: 0.5 when
 * both are false, -1.0 as soon as one is true.
 */
#ifndef QV_TESTS_SYSTEM_SOUNDPROGRAMS_H
#define QV_TESTS_SYSTEM_SOUNDPROGRAMS_H

namespace qvtest {

// A scenario program and a physical component, each calling the sound
// built-ins through its own system object.
const char kSoundScenario[] =
    "class SoundScenario\n"
    "  system as ScenarioSystemObject\n"
    "  sub init(system as ScenarioSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  function load(name as string) as integer\n"
    "    load = system.loadSound(name)\n"
    "  end function\n"
    "  function volume(id as integer, v as float) as boolean\n"
    "    volume = system.setSoundVolume(id, v)\n"
    "  end function\n"
    "  function frequency(id as integer, f as integer) as boolean\n"
    "    frequency = system.setSoundFrequency(id, f)\n"
    "  end function\n"
    "  function kind(id as integer, t as integer) as boolean\n"
    "    kind = system.setSoundType(id, t)\n"
    "  end function\n"
    "  function pan(id as integer, p as float) as boolean\n"
    "    pan = system.setSoundPanning(id, p)\n"
    "  end function\n"
    "  function priority(id as integer, p as integer) as boolean\n"
    "    priority = system.setSoundPriority(id, p)\n"
    "  end function\n"
    "  function play(id as integer) as boolean\n"
    "    play = system.playSound(id)\n"
    "  end function\n"
    "  function queued(name as string) as boolean\n"
    "    queued = system.playQueuedSound(name)\n"
    "  end function\n"
    "  function queuedAt(name as string, x as float) as boolean\n"
    "    p as Point\n"
    "    p = new Point()\n"
    "    p.x = x\n"
    "    p.y = 2.0\n"
    "    queuedAt = system.playQueuedSoundAtPoint(name, p)\n"
    "  end function\n"
    "  function attach(id as integer) as boolean\n"
    "    p as Point\n"
    "    p = new Point()\n"
    "    p.x = 5.0\n"
    "    attach = system.attachSoundToPoint(id, p)\n"
    "  end function\n"
    "  function attachNowhere(id as integer) as boolean\n"
    "    p as Point\n"
    "    attachNowhere = system.attachSoundToPoint(id, p)\n"
    "  end function\n"
    "  sub tracks(n as integer)\n"
    "    call system.playTrack(n)\n"
    "  end sub\n"
    "  sub loops(n as integer)\n"
    "    call system.loopTrack(n)\n"
    "    call system.resetSoundSystem()\n"
    "  end sub\n"
    "  function notBuilt() as float\n"
    "    if system.setRootActiveState(\"r\", true) or system.setRootActiveState(\"s\", false) then\n"
    "      notBuilt = -1.0\n"
    "    else\n"
    "      notBuilt = 0.5\n"
    "    end if\n"
    "  end function\n"
    "end class\n";

// This class declares no system field of its own: init passes the object to super.init, and load
// then uses the inherited name. Without that super call, load would have no system object to call.
const char kSoundComponent[] =
    "class Beeper extends PhysicalComponent\n"
    "  sub init(system as PhysicalComponentSystemObject)\n"
    "    call super.init(system)\n"
    "  end sub\n"
    "  function load(name as string) as integer\n"
    "    load = system.loadSound(name)\n"
    "  end function\n"
    "end class\n";

}  // namespace qvtest

#endif
