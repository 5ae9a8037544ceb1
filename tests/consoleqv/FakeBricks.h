#ifndef QV_TESTS_CONSOLEQV_FAKEBRICKS_H
#define QV_TESTS_CONSOLEQV_FAKEBRICKS_H

#include "consoleqv/holobox/BrickFactory.h"
#include "consoleqv/holobox/HoloBrick.h"
#include "event/Event.h"
#include "graphics/GLCalls.h"
#include "gui/GuiDrawer.h"
#include "util/Color.h"
#include "vm/VMProxy.h"

#include <map>
#include <set>
#include <string>

namespace qvtest {

// A brick for a class file: named "Brick: " + path, loaded when the factory
// says so, legal while authorized, drawing a solid colour over its own
// size (scaled as the box asks), and counting what the box asked of it.
class FakeBrick : public HoloBrick {
public:
  FakeBrick(const std::string& path, bool loads, Kind kind)
      : mProxy(loads ? new VMProxy(path) : nullptr), mKind(kind) {
    setName(namePrefix() + path);
  }
  Kind getKind() const override { return mKind; }
  bool hasProxy() const override { return static_cast<bool>(mProxy); }
  RCPtr<VMProxy> getProxy() const override { return mProxy; }
  bool reloadClass() override {
    ++reloads;
    return true;
  }
  bool isAuthorized() override { return authorized; }
  void setSelected(bool selected) override { isSelected = selected; }
  void select() override { ++selects; }
  void setScaleX(float scale) override { scaleX = scale; }
  void setScaleZ(float scale) override { scaleZ = scale; }
  bool handleComponentEvent(const Event& event) override {
    if (event.type == takes) {
      ++taken;
      return true;
    }
    return false;
  }
  void drawSelf() override {
    ++draws;
    GuiDrawer drawer;
    const Color shown(color.getRed(), color.getGreen(), color.getBlue(), static_cast<int>(getAlpha() * 255.0f));
    drawer.drawRectangle(0.0f, 0.0f, getWidth() * scaleX, getHeight() * scaleZ, shown, true, 0);
  }

  bool authorized = true;
  bool isSelected = false;
  int selects = 0;
  int reloads = 0;
  int draws = 0;
  int taken = 0;
  int takes = -1;
  float scaleX = 1.0f;
  float scaleZ = 1.0f;
  Color color{255, 255, 255};

private:
  RCPtr<VMProxy> mProxy;
  Kind mKind;
};

// Makes fake bricks; paths in `broken` do not load. Keeps every brick it
// made by path.
class FakeBrickFactory : public BrickFactory {
public:
  explicit FakeBrickFactory(HoloBrick::Kind kind = HoloBrick::Kind::Physical) : mKind(kind) {}
  RCPtr<HoloBrick> createFromProxy(const RCPtr<VMProxy>& proxy) override { return createFromFile(proxy->getClassPath()); }
  RCPtr<HoloBrick> createFromFile(const std::string& path) override {
    FakeBrick* brick = new FakeBrick(path, broken.count(path) == 0, mKind);
    made[path] = brick;
    return RCPtr<HoloBrick>(brick);
  }
  std::set<std::string> broken;
  std::map<std::string, RCPtr<FakeBrick>> made;

private:
  HoloBrick::Kind mKind;
};

}  // namespace qvtest

#endif
