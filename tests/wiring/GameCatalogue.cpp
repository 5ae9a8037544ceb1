/*
 * Fills a prototype table with the component classes whose sources lie in the game's data folder.
 * readGameCatalogue() starts the world, then goes through the physical and the logical classes;
 * readClass() loads each one, asks a running object for its strings and adds a prototype. Problems
 * are reported as test failures and the class is left out of the result.
 */
#include "GameCatalogue.h"

#include "graphics/StructureBank.h"
#include "support/TestHome.h"
#include "util/RCPtr.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"
#include "wiring/APGridList.h"
#include "world/PhysicsData.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace qvtest {

namespace {

namespace fs = std::filesystem;

// The class's catalogue entry; false when it is no component.
bool readClass(PrototypeTable& catalog, const std::string& kind, const std::string& name) {
  const std::string path = "Components/" + kind + "/" + name + ".vmf";
  VmClassID id = kNoClassID;
  if (VmCodeManager::getInstance().loadVMF(path, id) != VmCodeManager::kFound) {
    ADD_FAILURE() << "cannot load " << path;
    return false;
  }
  const VmClass* cls = VmCodeManager::getInstance().checkClass(id);
  const std::string base = kind + "Component";
  // A class with another base is skipped without a failure, as the folder may hold more than
  // components.
  if (cls == nullptr || !cls->derivesFrom(base)) return false;
  RCPtr<VMProxy> proxy(new VMProxy(path, base + "SystemObject"));
  VirtualMachine* vm = proxy->getVM();
  if (vm == nullptr) {
    ADD_FAILURE() << "no machine for " << path;
    return false;
  }
  // A failed call is reported and answers an empty string, so the remaining questions are still
  // asked.
  const auto answer = [&](const char* method) {
    const ICEfunc<std::string> function(vm, nullptr, method);
    EXPECT_TRUE(function.succeeded()) << name << "." << method;
    return function.succeeded() ? function.getResult() : std::string();
  };
  const std::string properties = answer("getPropertyStrings");
  const std::string events = answer("getEventNames");
  if (kind == "Logical") {
    catalog.addLogical(name, properties, events);
    return true;
  }
  const std::string model = answer("getModelName");
  const auto* physics = dynamic_cast<const PhysicsData*>(StructureBank::getInstance()->getPhysicsData(model));
  const AttachPointSet* footprint = physics != nullptr ? physics->getAPGridList().getFirstAttachPointSet() : nullptr;
  if (footprint == nullptr) {
    ADD_FAILURE() << name << ": no footprint in " << model;
    return false;
  }
  // The 0.05 square is replaced at once by the model's own footprint; the weight stays 1 for every
  // class.
  catalog.addPhysical(name, 0.05f, 0.05f, properties, events, 1, model).setAttachPointSet(*footprint);
  return true;
}

}  // namespace

std::vector<std::string> readGameCatalogue(PrototypeTable& catalog) {
  // The world makes the models' physics data, footprints among it.
  World::getInstance();
  std::vector<std::string> classes;
  for (const char* kind : {"Physical", "Logical"}) {
    const fs::path sources = fs::path(sourceDir()) / "data" / "Components" / kind;
    if (!fs::is_directory(sources)) continue;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sources)) {
      if (entry.path().extension() == ".ice") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the result the same on each run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (readClass(catalog, kind, name)) classes.push_back(name);
    }
  }
  EXPECT_FALSE(classes.empty()) << "no component class in the game folder";
  return classes;
}

}  // namespace qvtest
