#ifndef QV_WORLD_THINKING_H
#define QV_WORLD_THINKING_H

#include "world/AbstractWorldObject.h"
#include "world/HandlerList.h"

#include <cstdint>
#include <string>

class VirtualMachine;
class VmData;

// The scripted part of a world object: it owns one virtual machine, whose
// main object runs a compiled ICE class, and the update handlers the world
// step runs once per frame. A new object runs the placeholder class
// "Vehicles/_Null.vmf" until its owner loads its real class.
//
// The machine runs ICE code when it is destroyed, and that code may look
// its owner up, so a derived class that adds parts of its own destroys the
// machine at the end of its own destructor (destroyVm); ~Thinking destroys
// it only when nobody has.
class Thinking : public virtual AbstractWorldObject {
public:
  static constexpr const char* kPlaceholderClass = "Vehicles/_Null.vmf";

  Thinking();
  Thinking* asThinking() override { return this; }
  // The copy gets no machine and no handlers.
  Thinking(const Thinking& other);
  Thinking& operator=(const Thinking&) = delete;
  ~Thinking() override;

  // A fresh machine (the old one is destroyed first) running the class of
  // the file; false when it cannot be loaded, and the new machine then
  // stays empty.
  virtual bool LoadVm(const char* filename, const std::string& systemObjectName);
  virtual void resetVm();
  // Runs the update handlers once; the frame time is not passed on.
  virtual void think(float frameTime);
  virtual void addUpdateHandler(const VmData& handler);
  virtual void removeUpdateHandler(const VmData& handler);
  // Runs the named method of the main object; true when it ended normally.
  virtual bool callMethod(const std::string& name);
  // Creates a machine and takes its ID, destroying nothing.
  virtual void newVm();

  // The object's machine, or null (without a machine: with an error line).
  VirtualMachine* getVM() const;
  int16_t getVmID() const { return vmID; }
  HandlerList& getUpdateHandlers() { return mUpdateHandlers; }

protected:
  // Destroys the machine now; the object then has none.
  void destroyVm();
  int16_t vmID = 0;

private:
  // The machine, or null with an error line naming the operation.
  VirtualMachine* machineFor(const char* operation) const;

  HandlerList mUpdateHandlers;
};

#endif
