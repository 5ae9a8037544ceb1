#ifndef QV_UTIL_HOSTSLOT_H
#define QV_UTIL_HOSTSLOT_H

namespace util {

// The one slot through which a lower folder reaches the folder above it.
// A host class derives from HostSlot<itself>; start-up installs the real
// host, tests install a recording fake the same way, and a host that is
// destroyed while installed leaves the slot empty. current() answers the
// installed host or, without one, the stand-in the host class makes with
// its static neutral() (only hosts that call current() need one).
template <class Host>
class HostSlot {
public:
  // The installed host (not owned), or null.
  static Host* installed() { return static_cast<Host*>(sInstalled); }
  // Installs the host, or none with null; answers the one it replaces.
  static Host* install(Host* host) {
    Host* previous = installed();
    sInstalled = host;
    return previous;
  }
  // The installed host or the neutral stand-in.
  static Host& current() { return sInstalled != nullptr ? *installed() : Host::neutral(); }

protected:
  HostSlot() = default;
  HostSlot(const HostSlot&) = default;
  HostSlot& operator=(const HostSlot&) = default;
  ~HostSlot() {
    if (sInstalled == this) sInstalled = nullptr;
  }

private:
  static inline HostSlot* sInstalled = nullptr;
};

}  // namespace util

#endif
