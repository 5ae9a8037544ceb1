#include "screens/wiring/WiringPanel.h"

#include "construction/LogCompBrick.h"
#include "construction/WireDefaults.h"
#include "screens/wiring/WiringDrawing.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "wiring/CSSWiringState.h"
#include "wiring/ComponentProxy.h"
#include "wiring/LogicalWire.h"
#include "wiring/MatchFacts.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/WSMWiringState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr char kNameTraceLetter = 'n';
constexpr int kClipPlanes = 4;

RCPtr<DrawCursorFunctor> makeLogicTileCursor(const LogicalProxy& component) {
  return RCPtr<DrawCursorFunctor>(new LogBrickDrawCursorFunctor(component));
}

}  // namespace

WiringPanel::WiringPanel() : mFeedbackColor(kFeedbackPaletteEntry) { LogCompBrick::setCursorMaker(&makeLogicTileCursor); }

WiringPanel::~WiringPanel() = default;

WSMWiringState* WiringPanel::getWiringState() const { return MatchFacts::current().getCurrentWSMWS(); }

CSSWiringState* WiringPanel::getComponentState() const { return MatchFacts::current().getCurrentCSSWS(); }

WireDefaults& WiringPanel::wireDefaults() {
  static std::unique_ptr<WireDefaults> rules;
  if (!rules) rules = std::make_unique<WireDefaults>();
  return *rules;
}

void WiringPanel::reportFailed(const char* operation, const char* condition) const {
  ErrorLog::printError("WiringPanel::%s: %s failed\n", operation, condition);
}

// --- view ---

void WiringPanel::guiToPanel(float& x, float& y) const {
  const math::Point& at = getPosition().point();
  x -= getWidth() * 0.5f + at.x;
  y -= getHeight() * 0.5f + at.z;
  x *= mZoom;
  y *= mZoom;
  x -= mPanX;
  y -= mPanY;
}

void WiringPanel::pixelsToPanel(float& x, float& y) const {
  pixelsToGuiUnits(x, y);
  guiToPanel(x, y);
}

void WiringPanel::pushViewTransform() const {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glPushMatrix();
  gl.glTranslatef(getWidth() * 0.5f, 0.0f, getHeight() * 0.5f);
  gl.glScalef(1.0f / mZoom, 1.0f, 1.0f / mZoom);
  gl.glTranslatef(mPanX, 0.0f, mPanY);
}

void WiringPanel::popViewTransform() const { graphics::glCalls().glPopMatrix(); }

void WiringPanel::enableClipping() const {
  graphics::GLCalls& gl = graphics::glCalls();
  const GLdouble planes[kClipPlanes][4] = {{1, 0, 0, 0},
                                          {-1, 0, 0, static_cast<GLdouble>(getWidth())},
                                          {0, 0, 1, 0},
                                          {0, 0, -1, static_cast<GLdouble>(getHeight())}};
  for (int i = 0; i < kClipPlanes; ++i) gl.glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + i), planes[i]);
  for (int i = 0; i < kClipPlanes; ++i) enableGLCap(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
}

void WiringPanel::disableClipping() const {
  for (int i = 0; i < kClipPlanes; ++i) disableGLCap(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
}

void WiringPanel::zoomIn() {
  mZoom *= kZoomInStep;
  clampZoom();
}

void WiringPanel::zoomOut() {
  mZoom *= kZoomOutStep;
  clampZoom();
}

void WiringPanel::clampZoom() {
  if (mZoom < kMinZoom) mZoom = kMinZoom;
  if (mZoom > kMaxZoom) mZoom = kMaxZoom;
}

void WiringPanel::zoomToFit() {
  // Read-only: fitting only reads the tiles, and the picture-in-picture view
  // fits on every frame it shows.
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr || ws->getComponentCount() == 0) return;
  placeUnplacedTiles();
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr) continue;
    const float x = proxy->getPanelX();
    const float y = proxy->getPanelY();
    if (i == 0) {
      minX = x - 0.5f * kTileSize;
      maxX = x + 1.5f * kTileSize;
      minY = y - 0.5f * kTileSize;
      maxY = y + 1.5f * kTileSize;
    } else {
      minX = std::min(minX, x - 0.5f * kTileSize);
      maxX = std::max(maxX, x + 1.5f * kTileSize);
      minY = std::min(minY, y - 0.5f * kTileSize);
      maxY = std::max(maxY, y + 1.5f * kTileSize);
    }
  }
  const float zx = (maxX - minX) / getWidth();
  const float zy = (maxY - minY) / getHeight();
  mZoom = std::max(zx, zy);
  clampZoom();
  mPanX = -(maxX + minX) * 0.5f;
  mPanY = -(maxY + minY) * 0.5f;
}

void WiringPanel::fitLegibly() {
  zoomToFit();
  mZoom = std::min(mZoom, kLegibleZoom);
}

void WiringPanel::showVehicle() {
  const WSMWiringState* ws = getWiringState();
  std::vector<int> physical;
  if (ws != nullptr) {
    // Physical components come first in the list.
    const int count = ws->getComponentCount() - ws->getLogicComponentCount();
    for (int i = 0; i < count; ++i) {
      if (const ComponentProxy* proxy = ws->getProxy(i)) physical.push_back(proxy->getID());
    }
  }
  if (ws == mFittedState && physical == mFittedComponents) return;
  mFittedState = ws;
  mFittedComponents = physical;
  fitLegibly();
}

namespace {

// The distinct values, largest first.
std::vector<float> ranks(std::vector<float> values) {
  std::sort(values.begin(), values.end(), [](float a, float b) { return a > b; });
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

int rankOf(const std::vector<float>& ranked, float value) {
  return static_cast<int>(std::find(ranked.begin(), ranked.end(), value) - ranked.begin());
}

// How many tiles one step apart a side of the panel holds at the legible
// zoom, with the fit's half-tile margins.
int placesAlong(float side) {
  const float room = side * WiringPanel::kLegibleZoom - 2.0f * WiringPanel::kTileSize;
  const int places = static_cast<int>(room / (WiringPanel::kTileSize * WiringPanel::kPlacementStep)) + 1;
  return std::max(1, places);
}

}  // namespace

void WiringPanel::placeUnplacedTiles() {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return;
  // The panel position is no part of what the vehicle compiles to, so
  // placing a tile does not mark the vehicle changed.
  std::vector<ComponentProxy*> unplaced;
  std::vector<std::pair<float, float>> taken;
  std::vector<float> forward, left;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    ComponentProxy* proxy = const_cast<ComponentProxy*>(ws->getProxy(i));
    if (proxy == nullptr) continue;
    if (proxy->isPlaced()) {
      taken.emplace_back(proxy->getPanelX(), proxy->getPanelY());
      continue;
    }
    unplaced.push_back(proxy);
    forward.push_back(proxy->getX());
    left.push_back(proxy->getY());
  }
  if (unplaced.empty()) return;
  const std::vector<float> rows = ranks(forward);
  const std::vector<float> columns = ranks(left);
  const int across = placesAlong(getWidth());
  const int down = placesAlong(getHeight());
  const bool asOnChassis = static_cast<int>(columns.size()) <= across && static_cast<int>(rows.size()) <= down;
  // Front rows first, then from the vehicle's left.
  std::stable_sort(unplaced.begin(), unplaced.end(), [&](const ComponentProxy* a, const ComponentProxy* b) {
    const int ra = rankOf(rows, a->getX()), rb = rankOf(rows, b->getX());
    return ra != rb ? ra < rb : rankOf(columns, a->getY()) < rankOf(columns, b->getY());
  });
  const float step = kTileSize * kPlacementStep;
  const auto isFree = [&](float x, float y) {
    return std::none_of(taken.begin(), taken.end(), [&](const std::pair<float, float>& at) {
      return std::fabs(at.first - x) < kTileSize && std::fabs(at.second - y) < kTileSize;
    });
  };
  for (size_t k = 0; k < unplaced.size(); ++k) {
    ComponentProxy* proxy = unplaced[k];
    int place = asOnChassis ? rankOf(rows, proxy->getX()) * across + rankOf(columns, proxy->getY())
                            : static_cast<int>(k);
    for (int tries = 0; !isFree((place % across) * step, (place / across) * step) && tries < 1000; ++tries) {
      place = tries;
    }
    const float x = (place % across) * step;
    const float y = (place / across) * step;
    proxy->setPanelPosition(x, y);
    taken.emplace_back(x, y);
  }
}

// --- tiles by name and ID ---

std::string WiringPanel::tileName(int id) { return kTilePrefix + std::to_string(id); }

int WiringPanel::idFromTileName(const std::string& name) {
  if (name.size() < kTilePrefixLength || name.compare(0, kTilePrefixLength, kTilePrefix) != 0) return -1;
  const std::string digits = name.substr(kTilePrefixLength, kTileDigits);
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

int WiringPanel::indexOfComponentID(int id) const {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return -1;
  for (int i = 0; i < ws->getComponentCount(); ++i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy != nullptr && proxy->getID() == id) return i;
  }
  return -1;
}

int WiringPanel::indexOfWireID(int id) const {
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return -1;
  for (int i = 0; i < ws->getWireCount(); ++i) {
    if (ws->getWire(i).getID() == id) return i;
  }
  return -1;
}

ComponentProxy* WiringPanel::componentWithID(int id) {
  const int index = indexOfComponentID(id);
  return index == -1 ? nullptr : getWiringState()->getProxy(index);
}

LogicalWire* WiringPanel::wireWithID(int id) {
  const int index = indexOfWireID(id);
  return index == -1 ? nullptr : &getWiringState()->getWire(index);
}

const ComponentProxy* WiringPanel::getComponentByID(int id) const {
  const WSMWiringState* ws = getWiringState();
  return ws != nullptr ? ws->getProxyByID(id) : nullptr;
}

ComponentProxy* WiringPanel::componentFromTileName(const std::string& name) {
  const int id = idFromTileName(name);
  return id == -1 ? nullptr : componentWithID(id);
}

LogicalWire* WiringPanel::wireFromTileName(const std::string& name) {
  const int id = idFromTileName(name);
  return id == -1 ? nullptr : wireWithID(id);
}

int WiringPanel::componentIndexFromTileName(const std::string& name) const {
  const int id = idFromTileName(name);
  return id == -1 ? -1 : indexOfComponentID(id);
}

int WiringPanel::wireIndexFromTileName(const std::string& name) const {
  const int id = idFromTileName(name);
  return id == -1 ? -1 : indexOfWireID(id);
}

bool WiringPanel::matchesName(const std::string& name) const {
  if (namesEqual(name, getName())) return true;
  // Looked up read-only: routing an event to a tile changes nothing.
  return componentIndexFromTileName(name) != -1 || wireIndexFromTileName(name) != -1;
}

ConsoleComponent* WiringPanel::componentWithName(const std::string& name) {
  if (ErrorLog::isEnabled(kNameTraceLetter)) {
    ErrorLog::printString("WiringPanel::componentWithName(" + name + ") contains the requested name");
  }
  return matchesName(name) ? this : nullptr;
}

ConsoleComponent* WiringPanel::componentWithNameConst(const std::string& name) { return componentWithName(name); }

bool WiringPanel::canWire(const ComponentProxy& source, const ComponentProxy& dest, char* type) {
  if (source.getNumEvents() <= 0 || !dest.hasWritableProperty()) return false;
  if (type != nullptr) *type = LogicalWire::kSet;
  return true;
}

std::string WiringPanel::componentAt(float x, float y) {
  setQuickHelp(std::string());
  if (ConsoleComponent::componentAt(x, y).empty()) return std::string();
  const WSMWiringState* ws = getWiringState();
  if (ws == nullptr) return getName();
  guiToPanel(x, y);
  for (int i = ws->getWireCount() - 1; i >= 0; --i) {
    const LogicalWire& wire = ws->getWire(i);
    if (!wire.matchesWireColor(mWireColor)) continue;
    const ComponentProxy* source = ws->getProxyByID(wire.getSourceCompID());
    const ComponentProxy* dest = ws->getProxyByID(wire.getDestCompID());
    if (source == nullptr || dest == nullptr) continue;
    const int id = wireTagContainsPoint(wire, *source, *dest, x, y);
    if (id != 0) {
      setQuickHelp(wire.getWireDescription());
      return tileName(id);
    }
  }
  for (int i = ws->getComponentCount() - 1; i >= 0; --i) {
    const ComponentProxy* proxy = ws->getProxy(i);
    if (proxy == nullptr) continue;
    const int id = tileContainsPoint(*proxy, x, y);
    if (id != 0) {
      setQuickHelp(proxy->getDescriptionText());
      return tileName(id);
    }
  }
  // Tiles the player moved far apart can lie beyond the edges.
  setQuickHelp(kBackgroundHelp);
  return getName();
}
