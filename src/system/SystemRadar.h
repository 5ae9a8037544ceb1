#ifndef QV_SYSTEM_SYSTEMRADAR_H
#define QV_SYSTEM_SYSTEMRADAR_H

class VirtualMachine;

// The radar built-ins: a sweep over the moving objects and the reading of
// its finds, nearest first. One scan state serves every machine; a scan
// becomes that state only when it has ended, so a scan started from a radar
// handler during another cannot change the finds under the outer one.
class SystemRadar {
public:
  static void sys_scanRadar(VirtualMachine& vm);
  static void sys_radarGetNextID(VirtualMachine& vm);

  // Forgets the finds (tests).
  static void reset();
};

#endif
