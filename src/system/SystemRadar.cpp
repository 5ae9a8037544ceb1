#include "system/SystemRadar.h"

#include "graphics/DebugDrawing.h"
#include "system/RadarFinderFunctor.h"
#include "system/StackOpsX.h"
#include "util/Angles.h"
#include "util/Color.h"
#include "util/Vector.h"
#include "vm/VirtualMachine.h"
#include "world/MovingGrid.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr int kEdgeColor = 14;
constexpr float kMaxWidthDegrees = 180.0f;
constexpr float kMinWidthDegrees = 1.0f;

struct ScanState {
  RadarFinderFunctor finder;
  size_t next = 0;
};

ScanState& scanState() {
  static ScanState state;
  return state;
}

// Kept from sweep to sweep; it checks itself against the movers each time.
MovingGrid& movingGrid() {
  static MovingGrid grid;
  return grid;
}

void addBeamEdge(const math::Point& from, float range, float radians) {
  addDebugVector(from, math::Vector(range * std::cos(radians), range * std::sin(radians), 0.0f), Color(kEdgeColor), 1);
}

}  // namespace

void SystemRadar::sys_scanRadar(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const math::Point centre = ops.popPoint();
  const float coneAngle = ops.popFloat();
  const float range = ops.popFloat();
  float width = ops.popFloat();
  const ObjectID scanner = ops.popInt();

  ScanState& state = scanState();
  state.next = 0;
  if (!std::isfinite(coneAngle)) {
    state.finder = RadarFinderFunctor();
    ops.pushBool(false);
    return;
  }
  // The beam's edges as asked for, before the width is limited.
  addBeamEdge(centre, range, math::degToRad(coneAngle) - math::degToRad(width) * 0.5f);
  addBeamEdge(centre, range, math::degToRad(coneAngle) + math::degToRad(width) * 0.5f);
  if (std::isnan(width) || width > kMaxWidthDegrees) width = kMaxWidthDegrees;
  if (width < kMinWidthDegrees) width = kMinWidthDegrees;

  // The sweep runs on a finder of its own: radar handlers it sets off may
  // scan in turn, and only the scan that ends last is left to be read.
  RadarFinderFunctor sweep(centre, math::degToRad(coneAngle), range, math::degToRad(width), scanner);
  movingGrid().walkNear(centre.x, centre.y, range, sweep, [&sweep] { return sweep.ranHandlers(); });
  sweep.sortFinds();
  const bool found = !sweep.getFinds().empty();
  state.finder = std::move(sweep);
  state.next = 0;
  ops.pushBool(found);
}

void SystemRadar::sys_radarGetNextID(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  ScanState& state = scanState();
  const auto& finds = state.finder.getFinds();
  ops.pushInt(state.next < finds.size() ? finds[state.next].id : 0);
  ++state.next;
}

void SystemRadar::reset() {
  scanState() = ScanState();
  movingGrid().clear();
}
