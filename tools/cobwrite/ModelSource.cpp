/*
 * Reads the text form of a model into a tree of nodes plus the physics record, the animations and
 * the header choice. parse goes line by line, splits each line into words and passes them to the
 * handler of the block that is open; shape statements go on to helpers that append vertices,
 * texture vertices and faces to the node. The handlers share one forward-moving reader per line,
 * and after each statement parse checks that no word is left over. Faults are thrown as LineError
 * and become the returned message in one place, so the helpers return no error codes.
 */
#include "cobwrite/ModelSource.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;

using Node = ModelSource::Node;
using Vec3 = ModelSource::Vec3;

// Carries no line number: parse catches it and puts the number in front, so the helpers that throw
// it must run inside parse's try block.
struct LineError {
  std::string text;
};

// The words of one source line, read in order with checked conversions.
class Words {
public:
  // Keeps a reference, so the list must outlive the reader. It must hold at least one word,
  // because the message in word() quotes the first.
  Words(const std::vector<std::string>& words) : mWords(words) {}
  size_t size() const { return mWords.size(); }
  size_t left() const { return mWords.size() - mNext; }
  const std::string& word() {
    if (mNext >= mWords.size()) throw LineError{"'" + mWords[0] + "' needs more values"};
    return mWords[mNext++];
  }
  bool peek(const std::string& w) const { return mNext < mWords.size() && mWords[mNext] == w; }
  float number() {
    const std::string& w = word();
    char* end = nullptr;
    // The whole word has to convert: 1.5x stops at the x and is refused. strtof also accepts inf
    // and nan and returns infinity for 1e99, so the finite check keeps those out of the model.
    const float v = std::strtof(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) throw LineError{"'" + w + "' is not a number"};
    return v;
  }
  int integer() {
    const std::string& w = word();
    char* end = nullptr;
    // Base 10 is given so that 010 reads as ten and not as octal eight.
    const long v = std::strtol(w.c_str(), &end, 10);
    if (end == w.c_str() || *end != '\0' || v < -2147483647L || v > 2147483647L)
      throw LineError{"'" + w + "' is not a whole number"};
    return static_cast<int>(v);
  }
  Vec3 vec3() {
    Vec3 v;
    for (float& c : v) c = number();
    return v;
  }
  // Refuses surplus words, so that an extra value is reported and not silently dropped.
  void done() const {
    if (mNext != mWords.size()) throw LineError{"unexpected '" + mWords[mNext] + "'"};
  }

private:
  const std::vector<std::string>& mWords;
  // Starts past word 0, the statement's own name, which the caller has already looked at.
  size_t mNext = 1;
};

// Appends a face with its own texture vertices; corners counter-clockwise
// seen from the front.
void addFace(Node& node, const std::vector<Vec3>& points, const std::vector<std::array<float, 2>>& uvs) {
  ModelSource::Face face;
  for (size_t i = 0; i < points.size(); ++i) {
    // Both indices are taken before the append, so they name the entries about to be added: with 8
    // vertices and 4 texture vertices present, the first corner is 8/4. uvs needs at least as many
    // entries as points.
    const int v = static_cast<int>(node.vertices.size());
    const int t = static_cast<int>(node.texVertices.size());
    node.vertices.push_back(points[i]);
    node.texVertices.push_back(uvs[i]);
    face.corners.emplace_back(v, t);
  }
  node.faces.push_back(face);
}

// Right-handed: x cross y gives z. addBox depends on this for the winding of its sides.
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A rectangle centred at c, spanned by half vectors r and u, front r x u.
void addRectangle(Node& node, const Vec3& c, const Vec3& r, const Vec3& u, float u0, float v0, float u1, float v1) {
  std::vector<Vec3> p(4);
  // This order is counter-clockwise seen from the front: with r along +x and u along +y the
  // corners run lower left, lower right, upper right, upper left, and the front is +z.
  const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) p[i][k] = c[k] + s[i][0] * r[k] + s[i][1] * u[k];
  addFace(node, p, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
}

// The three values are half extents, so 1 2 3 makes a box of 2 by 4 by 6 around the origin. The
// sides share no vertices.
void addBox(Node& node, Words& w) {
  const Vec3 half = w.vec3();
  bool inward = false, sides = false, top = false, bottom = false;
  while (w.left() > 0) {
    const std::string& opt = w.word();
    if (opt == "inward") inward = true;
    else if (opt == "sides") sides = true;
    else if (opt == "top") top = true;
    else if (opt == "bottom") bottom = true;
    else throw LineError{"box: unknown option '" + opt + "'"};
  }
  // Naming no side means all six, also when inward is the only option given.
  if (!sides && !top && !bottom) sides = top = bottom = true;
  struct Side {
    Vec3 normal, up;
    bool wanted;
  };
  const Side faces[6] = {{{1, 0, 0}, {0, 0, 1}, sides}, {{0, 1, 0}, {0, 0, 1}, sides},
                         {{-1, 0, 0}, {0, 0, 1}, sides}, {{0, -1, 0}, {0, 0, 1}, sides},
                         {{0, 0, 1}, {0, 1, 0}, top}, {{0, 0, -1}, {0, 1, 0}, bottom}};
  for (const Side& f : faces) {
    if (!f.wanted) continue;
    Vec3 front = f.normal;
    if (inward)
      for (float& c : front) c = -c;
    // With r as up x front, r x up gives front again: for front +x and up +z, r is +y. An inward
    // box turns front round, which flips r and so the winding; the centre below still uses the
    // outward normal, so the side stays where it was.
    const Vec3 r = cross(f.up, front);
    Vec3 c, rs, us;
    for (int k = 0; k < 3; ++k) {
      c[k] = f.normal[k] * half[k];
      // r and up are unit vectors along an axis, so multiplying by component picks that axis's
      // half extent and keeps the sign.
      rs[k] = r[k] * half[k];
      us[k] = f.up[k] * half[k];
    }
    addRectangle(node, c, rs, us, 0, 0, 1, 1);
  }
}

void addGrid(Node& node, float hx, float hy, int nx, int ny) {
  // The lower bound keeps the divisions below from dividing by zero. At the upper one a grid adds
  // 4096 x 4096 x 4 = 67108864 vertices, a number that still fits an int index.
  if (nx < 1 || ny < 1 || nx > 4096 || ny > 4096) throw LineError{"grid: cell counts must be 1 to 4096"};
  // hx and hy are half extents: with hx 2 and nx 4 a cell is 1 wide and the centres lie at -1.5,
  // -0.5, 0.5 and 1.5.
  const float cw = 2 * hx / nx, ch = 2 * hy / ny;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Vec3 c{-hx + (i + 0.5f) * cw, -hy + (j + 0.5f) * ch, 0};
      // Texture coordinates are cell numbers, cell i spanning i to i + 1, so a repeating texture
      // shows once per cell.
      addRectangle(node, c, {cw / 2, 0, 0}, {0, ch / 2, 0}, float(i), float(j), float(i + 1), float(j + 1));
    }
}

void addCylinder(Node& node, float radius, float height, int segments) {
  if (segments < 3 || segments > 1024) throw LineError{"cylinder: segments must be 3 to 1024"};
  auto at = [&](int i, float z) {
    // The modulo takes corner number segments back to angle 0, so the last side ends at exactly
    // the position where the first begins, with no gap from rounding.
    const float a = 2 * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
    return Vec3{radius * std::cos(a), radius * std::sin(a), z};
  };
  for (int i = 0; i < segments; ++i) {
    // u is not wrapped like the angle: the last side has to run up to 1, not back to 0, or the
    // whole texture would be squeezed into it in reverse.
    const float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
    addFace(node, {at(i, 0), at(i + 1, 0), at(i + 1, height), at(i, height)}, {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
  }
  // Each cap is one face with a corner per segment, mapped to the circle that touches the
  // texture's edges: angle 0 lands on (1, 0.5).
  std::vector<Vec3> top, bottom;
  std::vector<std::array<float, 2>> topUV, bottomUV;
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments);
    top.push_back(at(i, height));
    topUV.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    // The bottom is seen from below, so its corners run the other way round: with 4 segments j is
    // 3, 2, 1, 0.
    const int j = segments - 1 - i;
    const float b = 2 * kPi * float(j) / float(segments);
    bottom.push_back(at(j, 0));
    bottomUV.push_back({0.5f + 0.5f * std::cos(b), 0.5f + 0.5f * std::sin(b)});
  }
  addFace(node, top, topUV);
  addFace(node, bottom, bottomUV);
}

// Finds the channel of this kind or adds an empty one, so that a list holds one entry per kind.
// The reference is good only until the list grows again.
ModelSource::ChannelKeys& channel(std::vector<ModelSource::ChannelKeys>& list, ModelSource::Channel kind) {
  for (auto& c : list)
    if (c.kind == kind) return c;
  list.push_back({kind, {}});
  return list.back();
}

void addKey(std::vector<ModelSource::ChannelKeys>& list, ModelSource::Channel kind, Words& w, int count) {
  ModelSource::Key key;
  key.frame = w.number();
  // 2147483520 is the largest float below 2^31, so an accepted frame can be converted to a 32-bit
  // int without overflow.
  if (key.frame < 0 || key.frame > 2147483520.0f) throw LineError{"frame out of range"};
  for (int i = 0; i < count; ++i) key.values[i] = w.number();
  // A colour key may leave out its fourth value, which then becomes 1. The other kinds take
  // exactly count values.
  if (kind == ModelSource::Channel::Color && w.left() == 0) key.values[3] = 1.0f;
  else if (kind == ModelSource::Channel::Color) key.values[3] = w.number();
  // Keys stay in source order; nothing here sorts them by frame.
  channel(list, kind).keys.push_back(key);
}

// Returns false before taking any word, so the caller can try its own statements with the same
// reader.
bool placementWord(Node& node, const std::string& what, Words& w) {
  if (what == "at") node.translate = w.vec3();
  else if (what == "turn") {
    for (float& c : node.rotate) c = w.number();
  } else if (what == "size") {
    const float s = w.number();
    // One value scales all axes alike, so size 2 gives 2, 2, 2; with two values the third read
    // throws. A braced list is evaluated left to right, which keeps y before z.
    node.scale = w.left() > 0 ? Vec3{s, w.number(), w.number()} : Vec3{s, s, s};
  } else if (what == "key-move") addKey(node.channels, ModelSource::Channel::Move, w, 3);
  else if (what == "key-rotate") addKey(node.channels, ModelSource::Channel::Rotate, w, 4);
  else if (what == "key-scale") addKey(node.channels, ModelSource::Channel::Scale, w, 3);
  else return false;
  return true;
}

// Placement is tried first, then geometry and material. Geometry statements append to the node, so
// several shapes can make up one mesh.
void meshWord(Node& node, const std::string& what, Words& w) {
  ModelSource::Material& m = node.material;
  if (placementWord(node, what, w)) return;
  if (what == "hidden") node.hidden = true;
  else if (what == "vertex") node.vertices.push_back(w.vec3());
  else if (what == "uv") node.texVertices.push_back({w.number(), w.number()});
  else if (what == "face") {
    ModelSource::Face face;
    while (w.left() > 0) {
      const std::string& c = w.word();
      const size_t slash = c.find('/');
      char* end = nullptr;
      const long v = std::strtol(c.c_str(), &end, 10);
      if (slash == std::string::npos || end != c.c_str() + slash) throw LineError{"face corner '" + c + "' is not V/T"};
      const long t = std::strtol(c.c_str() + slash + 1, &end, 10);
      // Corners count from 0 and may name only entries read so far, so vertex and uv lines must
      // come before the faces that use them. Checking as long comes before the narrowing to int.
      if (*end != '\0' || v < 0 || t < 0 || v >= long(node.vertices.size()) || t >= long(node.texVertices.size()))
        throw LineError{"face corner '" + c + "' names no vertex or texture vertex"};
      face.corners.emplace_back(int(v), int(t));
    }
    if (face.corners.size() < 3) throw LineError{"a face needs 3 or more corners"};
    node.faces.push_back(face);
  } else if (what == "box") addBox(node, w);
  else if (what == "quad") {
    const float hx = w.number(), hy = w.number();
    // A quad is a grid of one cell, so its texture coordinates run from 0 to 1.
    addGrid(node, hx, hy, 1, 1);
  } else if (what == "grid") {
    // The values are read into variables first because C++ does not fix the order in which call
    // arguments are evaluated.
    const float hx = w.number(), hy = w.number();
    const int nx = w.integer(), ny = w.integer();
    addGrid(node, hx, hy, nx, ny);
  } else if (what == "cylinder") {
    const float r = w.number(), h = w.number();
    addCylinder(node, r, h, w.integer());
  } else if (what == "color") {
    for (int i = 0; i < 3; ++i) m.color[i] = w.number();
    // Without a fourth value the material keeps the one it has, 1 by default.
    if (w.left() > 0) m.color[3] = w.number();
  } else if (what == "texture" || what == "envmap") {
    m.map = what == "texture" ? ModelSource::Material::Map::Texture : ModelSource::Material::Map::Environment;
    m.file = w.word();
    // Only a texture takes options; words after an envmap's file name stay unread and are refused
    // by done().
    while (what == "texture" && w.left() > 0) {
      const std::string& opt = w.word();
      if (opt == "overlay") m.overlay = true;
      else if (opt == "offset") m.offset[0] = w.number(), m.offset[1] = w.number();
      else if (opt == "repeat") m.repeat[0] = w.number(), m.repeat[1] = w.number();
      else throw LineError{"texture: unknown option '" + opt + "'"};
    }
  } else if (what == "shader" || what == "facet") {
    const std::string& letter = w.word();
    const std::string allowed = what == "shader" ? "fpm" : "fas";
    if (letter.size() != 1 || allowed.find(letter[0]) == std::string::npos)
      throw LineError{what + " is one of the letters " + allowed};
    (what == "shader" ? m.shader : m.facet) = letter[0];
  } else if (what == "angle") {
    const int a = w.integer();
    if (a < 0 || a > 255) throw LineError{"angle is 0 to 255"};
    m.angle = a;
  } else if (what == "ambient") m.ambient = w.number();
  else if (what == "specular") m.specular = w.number();
  else if (what == "hilite") m.hilite = w.number();
  else if (what == "ior") m.ior = w.number();
  else if (what == "key-color") addKey(m.channels, ModelSource::Channel::Color, w, 3);
  else throw LineError{"unknown mesh statement '" + what + "'"};
}

// Colour keys go to the node's own channels as LightColor with three values, whereas a mesh keeps
// them in its material.
void lightWord(Node& node, const std::string& what, Words& w) {
  if (placementWord(node, what, w)) return;
  if (what == "directional") node.directional = true;
  else if (what == "positional") node.directional = false;
  else if (what == "attenuated") node.attenuated = true;
  else if (what == "direction") node.direction = w.vec3();
  else if (what == "color") node.lightColor = w.vec3();
  else if (what == "key-color") addKey(node.channels, ModelSource::Channel::LightColor, w, 3);
  else throw LineError{"unknown light statement '" + what + "'"};
}

// Each motion statement also sets its bit in flags. A spin and its centre share a bit, so either
// one alone sets it; origin, mass and extra set none.
void physicsWord(ModelSource::Physics& p, const std::string& what, Words& w) {
  if (what == "origin") p.origin = w.vec3();
  else if (what == "velocity") p.velocity = w.vec3(), p.flags |= 0x08;
  else if (what == "spin-center") p.spinCenter = w.vec3(), p.flags |= 0x10;
  else if (what == "spin") p.spin = w.vec3(), p.flags |= 0x10;
  else if (what == "acceleration") p.acceleration = w.vec3(), p.flags |= 0x20;
  else if (what == "spin-acceleration-center") p.spinAccelCenter = w.vec3(), p.flags |= 0x40;
  else if (what == "spin-acceleration") p.spinAccel = w.vec3(), p.flags |= 0x40;
  else if (what == "mass") p.mass = w.number();
  else if (what == "extra") p.extra = w.vec3();
  else throw LineError{"unknown physics statement '" + what + "'"};
}

// Makes a hidden mesh of one rectangle facing +z from a single line, with no block to close. The
// sizes are full widths, halved here: 4 2 0 0 0 gives corners from (-2, -1) to (2, 1).
std::unique_ptr<Node> footprint(Words& w, int line) {
  auto node = std::make_unique<Node>();
  node->kind = Node::Kind::Mesh;
  node->name = "AP";
  node->line = line;
  node->hidden = true;
  const float xw = w.number(), yw = w.number();
  const Vec3 c = w.vec3();
  addRectangle(*node, c, {xw / 2, 0, 0}, {0, yw / 2, 0}, 0, 0, 1, 1);
  return node;
}

}  // namespace

// Starts by dropping the result of an earlier call, so one object can be used again. After a
// failure it may still hold what was read before the faulty line.
bool ModelSource::parse(const std::string& text, std::string& error) {
  mTop.clear();
  mAnimations.clear();
  mPhysics = Physics();
  mMaker = false;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Physics puts nothing on this stack; inPhysics alone marks it. That block opens only at the top
  // level, so the stack is empty while it is read.
  std::vector<Node*> open;  // the blocks being read; null for physics
  bool inPhysics = false;
  try {
    while (std::getline(in, raw)) {
      ++lineNo;
      const size_t hash = raw.find('#');
      // A # cuts the line wherever it stands, so no name or path can contain one.
      if (hash != std::string::npos) raw.erase(hash);
      std::istringstream words(raw);
      std::vector<std::string> list;
      // Splitting at white space also drops the carriage return of a Windows line end, and means
      // that names cannot contain blanks.
      for (std::string word; words >> word;) list.push_back(word);
      if (list.empty()) continue;
      Words w(list);
      const std::string& what = list[0];
      if (what == "}") {
        w.done();
        if (inPhysics) inPhysics = false;
        else if (open.empty()) throw LineError{"'}' closes nothing"};
        else open.pop_back();
        continue;
      }
      // Tested before the object statements, so that each line up to the closing brace is taken as
      // a physics statement.
      if (inPhysics) {
        physicsWord(mPhysics, what, w);
        w.done();
        continue;
      }
      Node* parent = open.empty() ? nullptr : open.back();
      // New objects join the innermost open group, or the top level when no block is open.
      std::vector<std::unique_ptr<Node>>& siblings = parent ? parent->children : mTop;
      if (what == "group" || what == "mesh" || what == "light") {
        if (parent && parent->kind != Node::Kind::Group) throw LineError{"only a group holds other objects"};
        auto node = std::make_unique<Node>();
        node->kind = what == "group" ? Node::Kind::Group : what == "mesh" ? Node::Kind::Mesh : Node::Kind::Light;
        node->name = w.word();
        node->line = lineNo;
        if (w.word() != "{") throw LineError{what + " NAME is followed by '{'"};
        w.done();
        // The plain pointer stays valid after the move below and while siblings grows, since the
        // node itself lives on the heap and only its owner moves.
        open.push_back(node.get());
        siblings.push_back(std::move(node));
      } else if (what == "footprint") {
        if (parent && parent->kind != Node::Kind::Group) throw LineError{"a footprint belongs to a group or the top"};
        siblings.push_back(footprint(w, lineNo));
        w.done();
      } else if (!parent && what == "header") {
        const std::string& form = w.word();
        if (form != "standard" && form != "maker") throw LineError{"header is standard or maker"};
        mMaker = form == "maker";
        w.done();
      } else if (!parent && what == "physics") {
        if (w.word() != "{") throw LineError{"physics is followed by '{'"};
        w.done();
        mPhysics.present = true;
        inPhysics = true;
      } else if (!parent && what == "animation") {
        Animation a;
        a.name = w.word();
        a.start = w.integer();
        a.end = w.integer();
        if (w.left() > 0) {
          if (w.word() != "target") throw LineError{"animation NAME START END [target PATH]"};
          a.target = w.word();
        }
        w.done();
        mAnimations.push_back(a);
      } else if (!parent) {
        throw LineError{"unknown statement '" + what + "'"};
      } else {
        // Reached with a block open and a word that starts no object. Groups share the key
        // statements with meshes and lights, but at, turn and size are refused before
        // placementWord could accept them.
        if (parent->kind == Node::Kind::Mesh) meshWord(*parent, what, w);
        else if (parent->kind == Node::Kind::Light) lightWord(*parent, what, w);
        else if (what == "pivot") parent->pivot = w.vec3();
        else if (what == "at" || what == "turn" || what == "size")
          throw LineError{"a group is placed by its pivot and its keys"};
        else if (!placementWord(*parent, what, w)) throw LineError{"unknown group statement '" + what + "'"};
        w.done();
      }
    }
    // The message then carries the number of the last line read, not the line where the block was
    // opened.
    if (!open.empty() || inPhysics) throw LineError{"a block is not closed at the end"};
  } catch (const LineError& e) {
    error = "line " + std::to_string(lineNo) + ": " + e.text;
    return false;
  }
  return true;
}
