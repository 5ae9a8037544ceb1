#ifndef QV_SCREENS_WIRING_WIRINGDRAWING_H
#define QV_SCREENS_WIRING_WIRINGDRAWING_H

// One tile, one wire and one wire tag of the wiring panel, drawn in panel
// coordinates (a panel point (x, y) is the vertex (x, 0, y)), and the three
// geometric tests of the panel's hit testing and rubber band. The four
// floats of a clip rectangle that the drawing takes are not used.
//
// Textures are looked up once: the wire and tag textures on first use, the
// tile textures by lower-case name into a cache kept for the run.

class ComponentProxy;
class LogicalWire;
class SlowableClock;

namespace wiring_drawing {

constexpr float TILE_SIZE = 250.0f;
constexpr float kTagHitRadius = 80.0f;
constexpr float kHaloFraction = 0.05f;
constexpr float kSelectedWireWidth = 40.0f;
constexpr float kWireWidth = 30.0f;
constexpr float kTagOuterWidth = 60.0f;
constexpr float kTagInnerWidth = 40.0f;
constexpr float kTagHalfLength = 55.0f;
constexpr float kTagBehind = 1.2f;
constexpr float kTagAhead = 1.5f;
constexpr float kTextureStart = 0.07f;
constexpr int kPulsePeriod = 3000;
constexpr int kPulseLength = 400;
constexpr const char* kWireTexture = "textures/txbs_wiretex.tga";
constexpr const char* kTagTexture = "textures/txbs_wiretag_arrow.tga";

// The clock the wire pulse and a new wire's creation time read; the
// process clock unless a test put its own.
SlowableClock& clock();
void setClock(SlowableClock* clock);

}  // namespace wiring_drawing

void drawComponentTile(const ComponentProxy& proxy, float clipX1, float clipY1, float clipX2, float clipY2,
                       float brightness, float alpha);
void drawWire(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest, float clipX1,
              float clipY1, float clipX2, float clipY2, float alpha);
void drawWireTag(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest, float clipX1,
                 float clipY1, float clipX2, float clipY2, float alpha);

// The component's ID when the point lies strictly inside its tile, else 0.
int tileContainsPoint(const ComponentProxy& proxy, float x, float y);
// All four corners strictly inside the band, or with overlap at least one.
bool tileInRect(const ComponentProxy& proxy, float minX, float minY, float maxX, float maxY, bool overlap);
// The wire's ID when the point lies strictly within the hit radius of the
// tag's centre, else 0.
int wireTagContainsPoint(const LogicalWire& wire, const ComponentProxy& source, const ComponentProxy& dest, float x,
                         float y);

#endif
