#ifndef QV_WORLD_HANDLERLIST_H
#define QV_WORLD_HANDLERLIST_H

#include "vm/VmData.h"

#include <list>
#include <vector>

// ICE handler values run together when an event happens, in the order they
// were added (a handler added twice runs twice). A run works on a copy, so
// handlers may add or remove handlers of the list they are run from. A
// handler whose machine is gone is skipped; one whose object's machine is
// gone is dropped.
class HandlerList {
public:
  HandlerList() = default;
  // Copies the values in order; values whose machine is gone (which no run
  // would call) are left out, since a value is counted in its machine.
  HandlerList(const HandlerList& other);
  HandlerList& operator=(const HandlerList& other);
  virtual ~HandlerList() = default;

  virtual void addHandler(const VmData& handler);
  // Removes the first entry of the same machine, object and method.
  virtual void removeHandler(const VmData& handler);
  virtual void invokeHandlers();
  virtual int size() const { return static_cast<int>(mHandlers.size()); }

private:
  // The values whose machine still exists.
  template <class From, class To>
  static void copyLive(const From& from, To& to);

  // A list, not a vector: entries never move, so an entry whose machine is
  // gone (and cannot be copied, its count lives in that machine) stays put
  // while others are added and removed around it.
  std::list<VmData> mHandlers;
};

#endif
