/*
 * Turns a parsed model source into the bytes of a binary model file and the text of its animation
 * list. The checks run over the whole node tree first, so a refused source produces no output. A
 * Writing object then walks the tree depth first, giving out chunk IDs as it goes and sending the
 * values through a CobChunkWriter. Separately, the node paths are collected to test animation
 * targets, and a target without a match only adds a warning. The file entry point does all of this
 * in memory before it touches any output file.
 */
#include "cobwrite/CobWriter.h"

#include "cobwrite/CobChunkWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using Node = ModelSource::Node;
using Vec3 = ModelSource::Vec3;
using Channel = ModelSource::Channel;

constexpr float kDegToRad = 0.017453292519943f;
constexpr uint16_t kLightDirectional = 1;
constexpr uint16_t kLightPositional = 2;
// Numbering starts at 1 because 0 is written as the parent of chunks that have none.
constexpr int32_t kFirstChunkId = 1;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

Vec3 normalised(const Vec3& v) {
  const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector comes back unchanged instead of being divided by zero, so callers can receive a
  // vector that is not of unit length.
  if (len <= 0.0f) return v;
  return {v[0] / len, v[1] / len, v[2] / len};
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Rotation matrix (columns are the images of the axes) of an axis and an
// angle in degrees.
void rotation(const std::array<float, 4>& axisAngle, float r[3][3]) {
  const Vec3 a = normalised({axisAngle[0], axisAngle[1], axisAngle[2]});
  const float t = axisAngle[3] * kDegToRad, c = std::cos(t), s = std::sin(t), k = 1.0f - c;
  r[0][0] = c + a[0] * a[0] * k;
  r[0][1] = a[0] * a[1] * k - a[2] * s;
  r[0][2] = a[0] * a[2] * k + a[1] * s;
  r[1][0] = a[1] * a[0] * k + a[2] * s;
  r[1][1] = c + a[1] * a[1] * k;
  r[1][2] = a[1] * a[2] * k - a[0] * s;
  r[2][0] = a[2] * a[0] * k - a[1] * s;
  r[2][1] = a[2] * a[1] * k + a[0] * s;
  r[2][2] = c + a[2] * a[2] * k;
}

// The 3 x 4 placement of a node, row by row: rotation times scale, then
// the translation in the fourth column.
void placement(const Node& n, float m[12]) {
  float r[3][3];
  rotation(n.rotate, r);
  for (int i = 0; i < 3; ++i) {
    // Scaling whole columns stretches the node along its own axes before it is turned. With scale
    // (2, 1, 1) and a quarter turn about Z, the first column becomes (0, 2, 0).
    for (int j = 0; j < 3; ++j) m[i * 4 + j] = r[i][j] * n.scale[j];
    m[i * 4 + 3] = n.translate[i];
  }
}

// Local axes from a 3 x 4 placement: its image of the origin and of the
// three axes (normalised).
void axesOf(const float m[12], float axes[12]) {
  for (int i = 0; i < 3; ++i) axes[i] = m[i * 4 + 3];
  for (int j = 0; j < 3; ++j) {
    // Column j of the matrix is the image of axis j; normalising it takes the scale out again.
    const Vec3 a = normalised({m[j], m[4 + j], m[8 + j]});
    for (int i = 0; i < 3; ++i) axes[3 + j * 3 + i] = a[i];
  }
}

const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

const char* channelType(Channel kind) {
  switch (kind) {
    case Channel::Move: return "Move";
    case Channel::Rotate: return "Rotate";
    case Channel::Scale: return "Scale";
    case Channel::Color: return "Color";
    case Channel::LightColor: return "LightColor";
  }
  return "";
}

std::string kindName(const Node& n) {
  return n.kind == Node::Kind::Group ? "group" : n.kind == Node::Kind::Mesh ? "mesh" : "light";
}

// Holds the state of one output: the chunk buffer and the ID counter. It keeps references to the
// source and the warning list, so both must outlive it. Call all() once, then take bytes(); a
// second call would append more chunks after the end chunk.
class Writing {
public:
  Writing(const ModelSource& source, std::vector<std::string>& warnings)
      : mSource(source), mOut(source.makerHeader() ? CobChunkWriter::Header::Maker : CobChunkWriter::Header::Standard),
        mWarnings(warnings) {}

  void all() {
    for (const auto& node : mSource.topLevel()) writeNode(*node, 0);
    if (mSource.physics().present) writePhysics();
    mOut.writeEnd();
  }
  const std::vector<uint8_t>& bytes() const { return mOut.data(); }

private:
  int32_t next() { return mNextId++; }

  void writeNode(const Node& n, int32_t parent) {
    // The ID is taken before anything below the node is written, so a parent's ID is always lower
    // than those of its children. Each chunk is closed before channels or children follow, since
    // the chunk writer throws on an open chunk inside another.
    const int32_t id = next();
    if (n.kind == Node::Kind::Group) {
      mOut.beginChunk("GROU", id, parent);
      mOut.name(n.name);
      // A group's pivot goes into its axes only; its matrix stays the identity, so the pivot does
      // not move the children through that matrix.
      const float axes[12] = {n.pivot[0], n.pivot[1], n.pivot[2], 1, 0, 0, 0, 1, 0, 0, 0, 1};
      mOut.axes(axes);
      mOut.matrix(kIdentity);
      mOut.endChunk();
      writeChannels(n.channels, id);
      for (const auto& child : n.children) writeNode(*child, id);
    } else if (n.kind == Node::Kind::Mesh) {
      writeMesh(n, id, parent);
    } else {
      writeLight(n, id, parent);
    }
  }

  void writeMesh(const Node& n, int32_t id, int32_t parent) {
    float m[12], axes[12];
    placement(n, m);
    axesOf(m, axes);
    mOut.beginChunk("POLH", id, parent);
    mOut.name(n.name);
    mOut.axes(axes);
    mOut.matrix(m);
    mOut.i32(static_cast<int32_t>(n.vertices.size()));
    for (const Vec3& v : n.vertices) mOut.xyz(v[0], v[1], v[2]);
    mOut.i32(static_cast<int32_t>(n.texVertices.size()));
    for (const auto& t : n.texVertices) {
      mOut.f32(t[0]);
      mOut.f32(t[1]);
    }
    mOut.i32(static_cast<int32_t>(n.faces.size()));
    for (const ModelSource::Face& f : n.faces) {
      mOut.u8(0);
      mOut.u16(static_cast<uint16_t>(f.corners.size()));
      mOut.u16(0);
      // The reader reverses the corners; written reversed, they come back
      // counter-clockwise seen from the front.
      for (auto c = f.corners.rbegin(); c != f.corners.rend(); ++c) {
        mOut.i32(c->first);
        mOut.i32(c->second);
      }
    }
    // This trailer belongs to the maker form alone and must come before endChunk, so that the
    // chunk length covers it.
    if (mOut.form() == CobChunkWriter::Header::Maker) {
      mOut.bytes("l:");
      mOut.u16(0);
    }
    mOut.endChunk();

    const ModelSource::Material& mat = n.material;
    if (mat.map == ModelSource::Material::Map::None && !n.hidden)
      mWarnings.push_back("mesh '" + n.name + "' (line " + std::to_string(n.line) +
                          ") is untextured and is never drawn; give it a texture or mark it hidden");
    // The material is a chunk of its own with the mesh as parent. Its ID is kept because mesh
    // channels hang on the mesh's ID and material channels on this one.
    const int32_t matId = next();
    mOut.beginChunk("MAT1", matId, id);
    mOut.u16(0);
    mOut.u8(static_cast<uint8_t>(mat.shader));
    mOut.u8(static_cast<uint8_t>(mat.facet));
    mOut.u8(static_cast<uint8_t>(mat.angle));
    for (float c : mat.color) mOut.f32(c);
    mOut.f32(mat.ambient);
    mOut.f32(mat.specular);
    mOut.f32(mat.hilite);
    mOut.f32(mat.ior);
    // The map block is optional: a texture adds flag, file name, offset and repeat, an environment
    // map only a zero byte and the name, and without a map the chunk ends here.
    if (mat.map == ModelSource::Material::Map::Texture) {
      mOut.bytes("t:");
      mOut.u8(mat.overlay ? 1 : 0);
      mOut.string(mat.file);
      mOut.f32(mat.offset[0]);
      mOut.f32(mat.offset[1]);
      mOut.f32(mat.repeat[0]);
      mOut.f32(mat.repeat[1]);
    } else if (mat.map == ModelSource::Material::Map::Environment) {
      mOut.bytes("e:");
      mOut.u8(0);
      mOut.string(mat.file);
    }
    mOut.endChunk();
    writeChannels(n.channels, id);
    writeChannels(mat.channels, matId);
  }

  void writeLight(const Node& n, int32_t id, int32_t parent) {
    const Vec3 z = normalised(n.direction);
    // Crossing with a nearly parallel vector gives almost nothing to normalise, so a direction
    // close to Z uses X as helper. For direction (0, 0, -1) this gives x = (0, 1, 0) and y = (1,
    // 0, 0).
    const Vec3 helper = std::fabs(z[2]) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    const Vec3 x = normalised(cross(helper, z));
    // Needs no normalising, as z and x are perpendicular unit vectors. A zero direction leaves all
    // three axes zero.
    const Vec3 y = cross(z, x);
    float m[12];
    for (int i = 0; i < 3; ++i) {
      m[i * 4 + 0] = x[i];
      m[i * 4 + 1] = y[i];
      m[i * 4 + 2] = z[i];
      m[i * 4 + 3] = n.translate[i];
    }
    float axes[12];
    axesOf(m, axes);
    mOut.beginChunk("LGHT", id, parent);
    mOut.name(n.name);
    mOut.axes(axes);
    mOut.matrix(m);
    mOut.u16(n.directional ? kLightDirectional : kLightPositional);
    mOut.u16(0);
    mOut.xyz(n.lightColor[0], n.lightColor[1], n.lightColor[2]);
    mOut.f32(0);
    mOut.f32(0);
    mOut.u16(n.attenuated ? 1 : 0);
    mOut.endChunk();
    writeChannels(n.channels, id);
  }

  void writeChannels(const std::vector<ModelSource::ChannelKeys>& channels, int32_t parent) {
    for (const ModelSource::ChannelKeys& c : channels) {
      mOut.beginChunk("CHAN", next(), parent);
      mOut.string("Global");
      mOut.string(channelType(c.kind));
      mOut.u16(0);
      // The count is stored in 16 bits, so a channel may hold at most 65535 keys.
      mOut.u16(static_cast<uint16_t>(c.keys.size()));
      for (const ModelSource::Key& k : c.keys) writeKey(c.kind, k);
      mOut.endChunk();
    }
  }

  // The key layout depends on the kind, and with the frame number a key takes 32 bytes for Move,
  // 36 for Rotate, 68 for Scale, 24 for Color and 20 for LightColor. The zeros are part of these
  // sizes; dropping one would shift every later value in the chunk.
  void writeKey(Channel kind, const ModelSource::Key& k) {
    mOut.f32(k.frame);
    const auto& v = k.values;
    switch (kind) {
      case Channel::Move:
        for (int i = 0; i < 4; ++i) mOut.f32(0);
        mOut.xyz(v[0], v[1], v[2]);
        break;
      case Channel::Rotate: {
        const Vec3 a = normalised({v[0], v[1], v[2]});
        // Rotations are stored as a quaternion, w first, which takes half the angle: 90 degrees
        // about Z becomes 0.7071, 0, 0, 0.7071.
        const float half = v[3] * kDegToRad * 0.5f, s = std::sin(half);
        for (int i = 0; i < 4; ++i) mOut.f32(0);
        mOut.f32(std::cos(half));
        mOut.xyz(a[0] * s, a[1] * s, a[2] * s);
        break;
      }
      case Channel::Scale: {
        for (int i = 0; i < 4; ++i) mOut.f32(0);
        float m[12] = {};
        // Elements 0, 5 and 10 are the diagonal of the row-by-row 3 x 4 matrix; the translation
        // stays zero.
        m[0] = v[0];
        m[5] = v[1];
        m[10] = v[2];
        mOut.matrix(m);
        break;
      }
      case Channel::Color:
        mOut.f32(0);
        for (int i = 0; i < 4; ++i) mOut.f32(v[i]);
        break;
      case Channel::LightColor:
        mOut.f32(0);
        mOut.xyz(v[0], v[1], v[2]);
        break;
    }
  }

  void writePhysics() {
    const ModelSource::Physics& p = mSource.physics();
    mOut.beginChunk("PHAN", next(), 0);
    // The order of the vectors is the file layout. Seven vectors, the mass, the extra vector and
    // the flags make 104 bytes of data.
    for (const Vec3* v : {&p.origin, &p.velocity, &p.spinCenter, &p.spin, &p.acceleration, &p.spinAccelCenter,
                          &p.spinAccel})
      mOut.xyz((*v)[0], (*v)[1], (*v)[2]);
    mOut.f32(p.mass);
    mOut.xyz(p.extra[0], p.extra[1], p.extra[2]);
    mOut.i32(p.flags);
    mOut.endChunk();
  }

  const ModelSource& mSource;
  CobChunkWriter mOut;
  std::vector<std::string>& mWarnings;
  int32_t mNextId = kFirstChunkId;
};

// Every kind a channel list uses needs a key at the list's lowest frame.
bool checkFirstKeys(const std::vector<ModelSource::ChannelKeys>& channels, const std::string& what,
                    std::string& error) {
  bool any = false;
  int lowest = 0;
  for (const auto& c : channels)
    for (const auto& k : c.keys) {
      // Frames are compared as whole numbers, so 0.5 counts as frame 0.
      const int f = static_cast<int>(k.frame);
      if (!any || f < lowest) lowest = f;
      any = true;
    }
  for (const auto& c : channels) {
    // With Move keys at 0 and 10 and Rotate keys from 5 on, the lowest frame is 0 and Rotate is
    // refused. A channel without keys is refused as well; an empty channel list passes.
    const bool found = std::any_of(c.keys.begin(), c.keys.end(),
                                   [&](const ModelSource::Key& k) { return static_cast<int>(k.frame) == lowest; });
    if (!found) {
      error = what + ": its " + channelType(c.kind) + " keys have none at frame " + std::to_string(lowest) +
              ", the first frame of its keys";
      return false;
    }
  }
  return true;
}

bool checkNode(const Node& n, std::string& error) {
  const std::string what = kindName(n) + " '" + n.name + "' (line " + std::to_string(n.line) + ")";
  if (!checkFirstKeys(n.channels, what, error)) return false;
  // Material channels are measured against their own lowest frame, independently of the node's
  // channels.
  if (!checkFirstKeys(n.material.channels, "the material of " + what, error)) return false;
  for (const auto& child : n.children)
    if (!checkNode(*child, error)) return false;
  return true;
}

void collectPaths(const Node& n, const std::string& parentPath, std::vector<std::string>& out) {
  const std::string path = parentPath + "/" + lower(n.name);
  out.push_back(path);
  for (const auto& child : n.children) collectPaths(*child, path, out);
}

bool targetMatches(const std::string& target, const std::vector<std::string>& paths) {
  const std::string t = lower(target);
  for (const std::string& p : paths) {
    if (t == p) return true;
    if (t.size() >= 2 && t.back() == '*') {
      const std::string stem = t.substr(0, t.size() - 2);
      if (p.compare(0, stem.size(), stem) == 0) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> CobWriter::paths(const ModelSource& source) {
  const auto& top = source.topLevel();
  std::vector<std::string> out;
  int groups = 0, meshes = 0;
  const Node* lastGroup = nullptr;
  for (const auto& n : top) {
    if (n->kind == Node::Kind::Group) ++groups, lastGroup = n.get();
    if (n->kind == Node::Kind::Mesh) ++meshes;
  }
  if (groups == 1 && meshes == 0) {
    // The one group becomes the structure; lights beside it are not kept.
    collectPaths(*lastGroup, "", out);
    return out;
  }
  // Otherwise everything is put below an extra root named after the last top-level group. Groups A
  // and B give "/b", "/b/a" and "/b/b"; with no group the root is "/" and a mesh Hull becomes
  // "//hull".
  const std::string root = "/" + lower(lastGroup ? lastGroup->name : "");
  out.push_back(root);
  for (const auto& n : top) collectPaths(*n, root, out);
  return out;
}

// Lowercases the file name but not its directory, then swaps the extension: "out/Tank.COB" gives
// "out/tank.anim". A name with another ending keeps it and gets ".anim" added.
std::string CobWriter::companionName(const std::string& output) {
  const size_t slash = output.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = output.substr(0, base) + lower(output.substr(base));
  if (name.size() - base >= 4 && name.compare(name.size() - 4, 4, ".cob") == 0) name.erase(name.size() - 4);
  return name + ".anim";
}

bool CobWriter::write(const ModelSource& source, std::vector<uint8_t>& cob, std::string& anim, std::string& error) {
  mWarnings.clear();
  // Checking every node before writing leaves cob and anim untouched when the source is refused.
  for (const auto& n : source.topLevel())
    if (!checkNode(*n, error)) return false;
  Writing writing(source, mWarnings);
  writing.all();
  cob = writing.bytes();

  const std::vector<std::string> known = paths(source);
  std::ostringstream out;
  for (const ModelSource::Animation& a : source.animations()) {
    out << a.name << " startFrame = " << a.start << " endFrame = " << a.end;
    if (!a.target.empty()) {
      // The target keeps its original case in the text; only the comparison ignores case.
      out << " target = " << a.target;
      if (!targetMatches(a.target, known))
        mWarnings.push_back("animation '" + a.name + "': target '" + a.target + "' matches no node");
    }
    out << "\n";
  }
  anim = out.str();
  return true;
}

namespace {

bool writeAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  // The temporary file sits beside the target, so the rename stays within one directory and the
  // old file remains until the new one is complete.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only at this
    // point, as well as a failed open.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      error = "cannot write " + path;
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot replace " + path;
    return false;
  }
  return true;
}

}  // namespace

bool CobWriter::writeFiles(const std::string& sourceFile, const std::string& output, std::string& error) {
  std::ifstream in(sourceFile, std::ios::binary);
  if (!in) {
    error = "cannot read " + sourceFile;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ModelSource source;
  if (!source.parse(text.str(), error)) {
    error = sourceFile + ": " + error;
    return false;
  }
  std::vector<uint8_t> cob;
  std::string anim;
  if (!write(source, cob, anim, error)) {
    error = sourceFile + ": " + error;
    return false;
  }
  // The model is replaced first, so if the companion then fails, the new model is already in
  // place. Without animations no companion is written and an existing one is left alone.
  if (!writeAtomically(output, std::string(cob.begin(), cob.end()), error)) return false;
  if (!source.animations().empty() && !writeAtomically(companionName(output), anim, error)) return false;
  return true;
}
