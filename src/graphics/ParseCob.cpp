/*
 * Reads a binary Caligari model file into a Structure. load takes the whole file into mData and
 * walks its chunks; each chunk reader steps mPos forward, counts its bytes and files what it found
 * in flat lists whose entries name their parent by ID. After the END chunk, meshes are matched
 * with materials and the lists are indexed by parent; then keyframes, textures and lights are
 * prepared and the tree is built from parent ID 0 down. A broken file throws CobFault, which load
 * turns into mFailure and a false result before any node is added to the target.
 */
#include "graphics/ParseCob.h"

#include "assets/PackedFile.h"
#include "graphics/Group.h"
#include "graphics/MaterialRegistry.h"
#include "graphics/PhysicsSink.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "graphics/WorldLink.h"
#include "util/Assert.h"
#include "util/Matrix4.h"
#include "util/ErrorLog.h"
#include "util/Quaternion.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <memory>

namespace graphics {

namespace {

constexpr size_t kHeaderLength = 32;
// The two accepted headers, 32 bytes each. The second one also tells readPOLH to expect a
// four-byte trailer after a mesh's faces.
const char kStandardHeader[] = "Caligari V00.01BLH             \n";
const char kMakerHeader[] = "Caligari V00.01BLHPlumtrex     \n";
// Groups nest at most this deep; deeper trees are refused.
constexpr int kMaxDepth = 256;
constexpr float kFirstFrameOutside = 2147483648.0f;  // 2^31: frames lie below
// Start of the running minimum, and negated of the maximum, so that the first vertex replaces
// both.
constexpr float kFootprintStart = 999999.0f;
// Bits of the physics chunk's flags. readPHAN reads all the values regardless; fillPhysics passes
// a pair or vector on only when its bit is set.
constexpr int kPhysicsInitialMotion = 0x08;
constexpr int kPhysicsInitialSpin = 0x10;
constexpr int kPhysicsAcceleration = 0x20;
constexpr int kPhysicsSpinAcceleration = 0x40;
constexpr uint8_t kHoleFlag = 0x08;

// A broken file: the message says which reader found what.
struct CobFault {
  std::string message;
};

[[noreturn]] void fault(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Never returns: the throw unwinds to load. A message longer than 511 characters is cut.
void fault(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw CobFault{text};
}

// A colour value in [0, 1] as a byte: the integer part of 255 x value.
// Anything not above 0 (a NaN too) gives 0.
unsigned colorByte(float value) {
  // Written as a negated comparison because any comparison with NaN is false. Both range tests
  // come before the cast, since converting an out-of-range float to an integer is undefined.
  // Inside the range the fraction is dropped: 0.5 gives 127.5 and so 127.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<unsigned>(255.0f * value);
}

Color colorOf(float r, float g, float b, float a) {
  return Color(static_cast<int>(colorByte(r)), static_cast<int>(colorByte(g)), static_cast<int>(colorByte(b)),
               static_cast<int>(colorByte(a)));
}

}  // namespace

// The whole path is lowered, not just its ending: "Models/Ship.COB" becomes "models/ship.anim".
std::string ParseCob::companionName(const std::string& fileName) {
  std::string name = fileName;
  toLowerCase(name);
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".cob") != 0)
    ErrorLog::suspend("ParseCob", __LINE__, "0 == \"File extension != '.cob'\"");
  // The size test keeps the unsigned subtraction from wrapping for names shorter than four
  // characters.
  name.erase(name.size() < 4 ? 0 : name.size() - 4);
  return name + ".anim";
}

uint8_t ParseCob::readChar(int& counter) {
  if (mPos >= mData.size()) fault("ParseCob::readChar: premature end of file!");
  ++counter;
  return mData[mPos++];
}

uint16_t ParseCob::readInt(int& counter) {
  // The subtraction cannot wrap, because each step of mPos is checked against the data left first,
  // so mPos never passes the end. The other readers rely on the same rule.
  if (mData.size() - mPos < 2) fault("ParseCob::readInt: premature end of file!");
  const uint16_t v = static_cast<uint16_t>(mData[mPos] | (mData[mPos + 1] << 8));
  mPos += 2;
  counter += 2;
  return v;
}

int32_t ParseCob::readLong(int& counter) {
  if (mData.size() - mPos < 4) fault("ParseCob::readLong: premature end of file!");
  // The bytes are joined lowest first in an unsigned value, so no shift touches a sign bit; the
  // cast at the end makes FF FF FF FF into -1.
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(mData[mPos + i]) << (8 * i);
  mPos += 4;
  counter += 4;
  return static_cast<int32_t>(v);
}

float ParseCob::readFloat(int& counter) {
  if (mData.size() - mPos < 4) fault("ParseCob::readFloat: premature end of file!");
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(mData[mPos + i]) << (8 * i);
  mPos += 4;
  counter += 4;
  float f;
  // Copying the bits gives the float stored in the file; a cast would convert the integer's value
  // instead.
  std::memcpy(&f, &v, sizeof f);
  return f;
}

// A 16-bit length followed by that many bytes, without a terminator. The reader argument only
// names the caller in the fault message.
std::string ParseCob::readString(int& counter, const char* reader) {
  const uint16_t length = readInt(counter);
  if (mData.size() - mPos < length) fault("%s: premature end of file!", reader);
  std::string text(reinterpret_cast<const char*>(&mData[mPos]), length);
  mPos += length;
  counter += length;
  return text;
}

std::string ParseCob::readName(int& counter, const char* reader) {
  // Must be read although it is dropped, or the length would be taken from the wrong bytes. A name
  // of four letters takes 2 + 2 + 4 = 8 bytes in all.
  readInt(counter);  // the duplicate count
  return readString(counter, reader);
}

void ParseCob::readXyz(math::Point& p, int& counter) {
  p.x = readFloat(counter);
  p.y = readFloat(counter);
  p.z = readFloat(counter);
}

void ParseCob::readXyz(math::Vector& v, int& counter) {
  v.x = readFloat(counter);
  v.y = readFloat(counter);
  v.z = readFloat(counter);
}

// Takes 48 bytes: the origin and three axes. The second axis has no place in a Position and is
// read only to step past it.
void ParseCob::readLocalAxes(math::Position& axes, int& counter) {
  math::Vector ignoredY(0, 0, 0);
  readXyz(axes.point(), counter);
  readXyz(axes.forward(), counter);
  readXyz(ignoredY, counter);
  readXyz(axes.up(), counter);
}

// The file stores three rows of four floats, with the translation at m[3], m[7] and m[11]; the
// fourth row is not in the file and is filled in as 0, 0, 0, 1.
void ParseCob::readTransform(float m[16], int& counter) {
  for (int i = 0; i < 12; ++i) m[i] = readFloat(counter);
  m[12] = m[13] = m[14] = 0.0f;
  m[15] = 1.0f;
}

int32_t ParseCob::readCount(int recordBytes, int& counter, const char* what) {
  const int32_t n = readLong(counter);
  const size_t left = mData.size() - mPos;
  // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 100
  // bytes left and 12-byte records, 8 passes and 9 is refused. This also bounds the memory that
  // callers reserve from the count.
  if (n < 0 || static_cast<size_t>(n) > left / static_cast<size_t>(recordBytes))
    fault("ParseCob::readPOLH(): %s count %d does not fit in the file", what, n);
  return n;
}

// The 12 header bytes go to a throwaway counter, and the caller's counter starts at 0 after them,
// because the chunk's length covers only the data that follows the header.
void ParseCob::readChunkHeader(NodeData& node, int32_t& length, int& counter) {
  int ignored = 0;
  node.id = readLong(ignored);
  node.parent = readLong(ignored);
  length = readLong(ignored);
  checkId(node.id);
  counter = 0;
}

// ID 0 is reserved as the parent of the top level. With unique IDs and one parent each, groups
// that form a loop cannot be reached from 0, so walks down the tree come to an end.
void ParseCob::checkId(int32_t id) {
  if (id == 0) fault("ParseCob::load(): a chunk has the ID 0");
  if (!mIds.insert(id).second) fault("ParseCob::load(): the chunk ID %d is used twice", id);
}

// Lets a chunk be longer than its reader knows: with length 120 and counter 100, the 20 bytes left
// are skipped with a warning. A chunk read to its end or beyond is left alone here; readPOLH and
// readCHAN report reading too far themselves.
void ParseCob::skipRest(const char* reader, int32_t length, int counter) {
  if (counter >= length) return;
  const size_t rest = static_cast<size_t>(length - counter);
  if (rest > mData.size() - mPos)
    fault("ParseCob::%s(): a data length of %d runs past the end of the file", reader, length);
  ErrorLog::printWarning("ParseCob::%s(): '%s': the chunk holds %zu bytes past what was read; they are skipped\n",
                         reader, mFileName.c_str(), rest);
  mPos += rest;
}

// Steps over a chunk by its length alone. Its ID is not entered in mIds, so an END chunk or an
// unknown chunk may carry the ID 0 or one already used.
void ParseCob::skipChunk() {
  int ignored = 0;
  readLong(ignored);  // chunk ID
  readLong(ignored);  // parent ID
  const int32_t length = readLong(ignored);
  if (length < 0 || static_cast<size_t>(length) > mData.size() - mPos)
    fault("ParseCob::skipChunk(): a data length of %d runs past the end of the file", length);
  mPos += static_cast<size_t>(length);
}

void ParseCob::readGROU() {
  NodeData group;
  int32_t length = 0;
  int counter = 0;
  readChunkHeader(group, length, counter);
  group.name = readName(counter, "ParseCob::readGROU");
  // With several top-level groups the last one read gives the name, which buildHierarchy uses when
  // the structure is not itself a group.
  if (group.parent == 0) mStructureName = group.name;
  readLocalAxes(group.axes, counter);
  readTransform(group.matrix, counter);
  skipRest("readGROU", length, counter);
  mGroups.push_back(group);
}

void ParseCob::readMAT1() {
  NodeData ids;
  int32_t length = 0;
  int counter = 0;
  readChunkHeader(ids, length, counter);
  const uint16_t number = readInt(counter);
  mMaterial.shading = static_cast<char>(readChar(counter));
  mMaterial.smoothing = static_cast<char>(readChar(counter));
  mMaterial.autofacetAngle = static_cast<float>(readChar(counter));
  float c[4];
  for (float& v : c) v = readFloat(counter);
  mMaterial.color = colorOf(c[0], c[1], c[2], c[3]);
  mMaterial.ambCoeff = readFloat(counter);
  mMaterial.specCoeff = readFloat(counter);
  mMaterial.hiliteSize = readFloat(counter);
  mMaterial.ior = readFloat(counter);
  // mMaterial is a member reused from chunk to chunk, so this has to be cleared, or a plain
  // material read after a textured one would count as textured.
  mMaterial.textured = false;
  // The rest of the chunk is a run of tagged records. "t:" and "e:" set the texture, "b:" is read
  // and dropped, and any other tag costs just its own two bytes.
  while (counter < length) {
    // Braced initialisers are evaluated from left to right, so the two reads keep the order of the
    // file.
    const char tag[2] = {static_cast<char>(readChar(counter)), static_cast<char>(readChar(counter))};
    const bool texture = tag[0] == 't' && tag[1] == ':';
    const bool environment = tag[0] == 'e' && tag[1] == ':';
    if (texture || environment) {
      const uint8_t flags = readChar(counter);
      std::string name = readString(counter, "ParseCob::readMAT1");
      // A name of exactly kTexNameSize bytes is refused too, since one byte must stay for the
      // terminating zero that the memset below provides.
      if (name.size() >= Material::kTexNameSize)
        fault("ParseCob::readMAT1(): a texture name of %zu bytes does not fit in %zu", name.size(),
              Material::kTexNameSize);
      mMaterial.textured = true;
      mMaterial.textype = texture ? 0 : 1;
      std::memset(mMaterial.texName, 0, sizeof mMaterial.texName);
      std::memcpy(mMaterial.texName, name.data(), name.size());
      mMaterial.mTextureHandle = -1;  // registered once the file has loaded
      if (texture) {
        mMaterial.overlay = (flags & 1) != 0;
        mMaterial.mTexOffsetU = -readFloat(counter);
        mMaterial.mTexOffsetV = -readFloat(counter);
        mMaterial.mTexRepeatU = readFloat(counter);
        mMaterial.mTexRepeatV = readFloat(counter);
      }
    } else if (tag[0] == 'b' && tag[1] == ':') {
      readChar(counter);
      readString(counter, "ParseCob::readMAT1");
      for (int i = 0; i < 5; ++i) readFloat(counter);
    }
  }
  mMaterials.push_back({ids.id, ids.parent, number, mMaterial});
}

void ParseCob::readLGHT() {
  LightData light;
  int32_t length = 0;
  int counter = 0;
  readChunkHeader(light, length, counter);
  light.name = readName(counter, "ParseCob::readLGHT");
  readLocalAxes(light.axes, counter);
  readTransform(light.matrix, counter);
  const uint16_t type = readInt(counter);
  // File type 1 becomes 0, type 4 becomes 2 and anything else becomes 1.
  light.type = type == 1 ? 0 : type == 4 ? 2 : 1;
  // A shadow block follows only when this value is not zero: 10 bytes for shadow types 2 and 4, 6
  // bytes for the others. Nothing of it is kept, but its size must be right for the colour to be
  // found.
  if (readInt(counter) != 0) {
    const uint16_t shadowType = readInt(counter);
    if (shadowType == 2 || shadowType == 4) readInt(counter), readInt(counter);
    readInt(counter);
    readInt(counter);
  }
  float c[3];
  for (float& v : c) v = readFloat(counter);
  light.color = colorOf(c[0], c[1], c[2], 1.0f);
  light.chunkA = readFloat(counter);
  light.chunkB = readFloat(counter);
  const uint16_t falloff = readInt(counter);
  light.falloff = falloff <= 2 ? falloff : 0;
  skipRest("readLGHT", length, counter);
  mLights.push_back(light);
}

// Turns a corner's pair of position and texture coordinate into one index, as GL uses a single
// index for both. If (3, 7) comes first it gets 0; (3, 8) then gets 1 with the same position
// copied, and a later (3, 7) gets 0 again. Both output arrays grow together, so they stay equally
// long. readPOLH must have set the output pointers and emptied mCornerMap for the current mesh.
int ParseCob::getVertexIndex(const MeshData& mesh, int v, int t) {
  if (v < 0 || t < 0 || static_cast<size_t>(v) >= mInVertices.size() ||
      static_cast<size_t>(t) >= mInTexVertices.size())
    fault("ParseCob::readPOLH(): a corner of '%s' names vertex %d and texture vertex %d of %zu and %zu",
          mesh.name.c_str(), v, t, mInVertices.size(), mInTexVertices.size());
  auto found = mCornerMap.find({v, t});
  if (found != mCornerMap.end()) return found->second;
  const int index = static_cast<int>(mOutVertices->size());
  mCornerMap.emplace(std::make_pair(v, t), index);
  mOutVertices->push_back(mInVertices[static_cast<size_t>(v)]);
  mOutTexVertices->push_back(mInTexVertices[static_cast<size_t>(t)]);
  return index;
}

// Reads one mesh: positions, texture coordinates, then faces, whose corners go through
// getVertexIndex and are sorted into triangles, quads and polygons. Afterwards the placement is
// applied to the vertices, and a mesh named "AP" also yields a footprint when physics is wanted.
void ParseCob::readPOLH() {
  MeshData mesh;
  int32_t length = 0;
  int counter = 0;
  readChunkHeader(mesh, length, counter);
  mesh.name = readName(counter, "ParseCob::readPOLH");
  readLocalAxes(mesh.axes, counter);
  readTransform(mesh.matrix, counter);

  const int32_t vertexCount = readCount(12, counter, "vertex");
  mInVertices.clear();
  mInVertices.reserve(static_cast<size_t>(vertexCount));
  for (int32_t i = 0; i < vertexCount; ++i) {
    math::Point p;
    readXyz(p, counter);
    mInVertices.push_back(p);
  }
  const int32_t texCount = readCount(8, counter, "texture vertex");
  mInTexVertices.clear();
  mInTexVertices.reserve(static_cast<size_t>(texCount));
  for (int32_t i = 0; i < texCount; ++i) {
    const float u = readFloat(counter);
    mInTexVertices.push_back({u, readFloat(counter)});
  }
  // A face is at least its flags, corner count and material index.
  const int32_t faceCount = readCount(5, counter, "face");
  mCornerMap.clear();
  // These point into the local mesh and are reset before it is moved into mModels, so they do not
  // outlive it.
  mOutVertices = &mesh.vertices;
  mOutTexVertices = &mesh.texCoords;
  std::vector<int> vertexIndex, texIndex;
  for (int32_t f = 0; f < faceCount; ++f) {
    const uint8_t flags = readChar(counter);
    if (flags & kHoleFlag) fault("ParseCob::readPOLH(): Cannot load object because it has a Hole in it");
    const uint16_t corners = readInt(counter);
    // Each face overwrites the value, so the last face's material stands for the whole mesh, which
    // holds one material.
    mesh.materialIndex = readInt(counter);
    if (corners < 3) fault("ParseCob::readPOLH(): a face of '%s' has %d corners", mesh.name.c_str(), corners);
    // Each corner takes 8 bytes, two 32-bit indices; checking here keeps a broken count from being
    // read corner by corner.
    if (static_cast<size_t>(corners) * 8 > mData.size() - mPos) fault("ParseCob::readLong: premature end of file!");
    vertexIndex.assign(corners, 0);
    texIndex.assign(corners, 0);
    // Corners are stored back to front, which reverses the winding: a face listed as a, b, c in
    // the file becomes c, b, a.
    for (int i = corners - 1; i >= 0; --i) {
      vertexIndex[static_cast<size_t>(i)] = readLong(counter);
      texIndex[static_cast<size_t>(i)] = readLong(counter);
    }
    std::vector<int> out(corners);
    for (int i = 0; i < corners; ++i) out[static_cast<size_t>(i)] = getVertexIndex(mesh, vertexIndex[i], texIndex[i]);
    if (corners == 3) mesh.tris.push_back({out[0], out[1], out[2]});
    else if (corners == 4) mesh.quads.push_back({out[0], out[1], out[2], out[3]});
    else mesh.polys.push_back(out);
  }
  // The maker's trailer: a chunk without room for it was written without.
  constexpr int kTrailerBytes = 4;
  // The trailer is a two-byte tag and a 16-bit value. A wrong tag is only logged, and its four
  // bytes are taken all the same.
  if (!mStandardHeader && length - counter < kTrailerBytes) {
    ErrorLog::printError("Error: expecting \"l:\", got the end of the chunk\n");
  } else if (!mStandardHeader) {
    const char tag[3] = {static_cast<char>(readChar(counter)), static_cast<char>(readChar(counter)), '\0'};
    if (tag[0] != 'l' || tag[1] != ':') ErrorLog::printError("Error: expecting \"l:\", got %s\n", tag);
    readInt(counter);
  }
  // Read past its own end, the object took bytes of what follows it.
  if (counter > length)
    fault("ParseCob::readPOLH(): '%s' took %d bytes, but its chunk holds %d (Amount read != size of PolH chunk)",
          mesh.name.c_str(), counter, length);
  skipRest("readPOLH", length, counter);
  // Bake the placement into the vertices.
  const float* m = mesh.matrix;
  for (math::Point& p : mesh.vertices) {
    // All three old coordinates are needed for each new one, so they are copied before p.x is
    // overwritten.
    const float x = p.x, y = p.y, z = p.z;
    p.x = m[0] * x + m[1] * y + m[2] * z + m[3];
    p.y = m[4] * x + m[5] * y + m[6] * z + m[7];
    p.z = m[8] * x + m[9] * y + m[10] * z + m[11];
  }
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The vertices now carry the placement, so the matrix is made the identity to keep it from being
  // applied a second time.
  std::memcpy(mesh.matrix, kIdentity, sizeof kIdentity);

  // Runs after the placement is baked in, so the footprint is measured from the placed vertices.
  // With x from 1 to 5 the width is 4 and the centre 3; the height is that of the last vertex. The
  // mesh is still added to the model list.
  if (mWantPhysics && compareNoCase(mesh.name.c_str(), "AP") == 0) {
    float minX = kFootprintStart, minY = kFootprintStart, maxX = -kFootprintStart, maxY = -kFootprintStart;
    for (const math::Point& p : mesh.vertices) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float z = mesh.vertices.empty() ? 0.0f : mesh.vertices.back().z;
    if (mesh.vertices.empty()) minX = maxX = minY = maxY = 0.0f;
    mPhysics.footprints.push_back(
        {maxX - minX, maxY - minY, math::Point((maxX + minX) * 0.5f, (maxY + minY) * 0.5f, z)});
  }
  mOutVertices = nullptr;
  mOutTexVertices = nullptr;
  mModels.push_back(std::move(mesh));
}

void ParseCob::readPHAN() {
  // Without a sink nobody reads the record, so the chunk is passed over whole.
  if (!mWantPhysics) {
    skipChunk();
    return;
  }
  NodeData ids;
  int32_t length = 0;
  int counter = 0;
  readChunkHeader(ids, length, counter);
  PhysicsData& p = mPhysics;
  readXyz(p.origin, counter);
  readXyz(p.velocity, counter);
  readXyz(p.spinCenter, counter);
  readXyz(p.spin, counter);
  readXyz(p.acceleration, counter);
  readXyz(p.spinAccelCenter, counter);
  readXyz(p.spinAccel, counter);
  p.mass = readFloat(counter);
  // NaN fails the comparison and infinity fails isfinite. The rest of the record is kept either
  // way, and fillPhysics then leaves the sink's mass as it is.
  p.massValid = p.mass > 0.0f && std::isfinite(p.mass);
  if (!p.massValid)
    ErrorLog::printError("CORRUPTED ASSET?: '%s': ParseCob::readPHAN(): the mass %f is not above 0; it is not kept\n",
                         mFileName.c_str(), p.mass);
  for (float& e : p.extra) e = readFloat(counter);
  p.flags = readLong(counter);
  p.present = true;
  skipRest("readPHAN", length, counter);
}

// Reads one animation channel. Its keys go to the helper stored under the parent's ID, so the
// move, rotate, scale and colour channels of one node gather in a single helper, which
// attachAnimations later looks up by the node's ID.
void ParseCob::readCHAN() {
  NodeData ids;
  int32_t length = 0;
  int counter = 0;
  readChunkHeader(ids, length, counter);
  const std::string name = readString(counter, "ParseCob::readCHAN");
  if (name != "Global")
    ErrorLog::printWarning("ParseCob::readCHAN(): CHAN chunk name was '%s', not 'Global'\n", name.c_str());
  const std::string type = readString(counter, "ParseCob::readCHAN");
  ErrorLog::printInfo("ParseCob::readCHAN(): Channel type is '%s'\n", type.c_str());
  // Floats in one key, its frame number included. The longest key has 17, so the 16 after the
  // frame number just fill v.
  int floats = 0;
  if (type == "Move") floats = 8;
  else if (type == "Rotate") floats = 9;
  else if (type == "Scale") floats = 17;
  else if (type == "Color") floats = 6;
  else if (type == "LightColor") floats = 5;
  if (floats == 0) {
    ErrorLog::printWarning("ParseCob::readCHAN(): Skipping channel (type '%s' is unsupported).\n", type.c_str());
    // Nothing is left to skip when the length is shorter than what was read.
    if (length > counter) {
      if (static_cast<size_t>(length - counter) > mData.size() - mPos)
        fault("ParseCob::readCHAN(): a data length of %d runs past the end of the file", length);
      mPos += static_cast<size_t>(length - counter);
    }
    return;
  }
  readInt(counter);
  // The count is signed, so 0xFFFF means -1; a count of zero or below reads no keys and makes no
  // helper entry.
  const int keys = static_cast<int16_t>(readInt(counter));
  // Ten "Move" keys, for example, need 10 x 8 x 4 = 320 bytes.
  if (keys > 0 && static_cast<size_t>(keys) * static_cast<size_t>(floats) * 4 > mData.size() - mPos)
    fault("ParseCob::readFloat: premature end of file!");
  KeyframeHelper* helper = keys > 0 ? &mChannels[ids.parent] : nullptr;
  for (int k = 0; k < keys; ++k) {
    const float frameValue = readFloat(counter);
    // The largest int has no exact float form, but 2^31 has, so the test is "below 2^31" and the
    // cast that follows cannot overflow. The negated form refuses NaN as well.
    if (!(frameValue >= 0.0f && frameValue < kFirstFrameOutside))
      fault("ParseCob::readCHAN(): the frame number %g lies outside 0 to 2147483647", frameValue);
    const int frame = static_cast<int>(frameValue);
    float v[16];
    for (int i = 0; i < floats - 1; ++i) v[i] = readFloat(counter);
    if (type == "Move") {
      helper->setPositionKey(frame, math::Vector(v[4], v[5], v[6]));
    } else if (type == "Rotate") {
      helper->setRotationKey(frame, math::Quaternion(v[5], v[6], v[7], v[4]));
    } else if (type == "Scale") {
      // These three lie five apart, as the diagonal of a matrix stored in rows of four does.
      helper->setScaleKey(frame, math::Vector(v[4], v[9], v[14]));
    } else {
      helper->setColorKey(frame, colorOf(v[1], v[2], v[3], type == "Color" ? v[4] : 1.0f));
    }
  }
  if (counter > length)
    ErrorLog::printError("ParseCob::readCHAN(): the chunk was %d bytes long, but we read %d bytes -- help!\n", length,
                         counter);
  skipRest("readCHAN", length, counter);
}

// Waits until all chunks are read, so a material may stand before or after its mesh in the file.
// The first entry with the mesh's ID as parent and the same number wins, and the mesh keeps its
// place in mMaterials rather than the number.
void ParseCob::attachMaterials() {
  for (auto model = mModels.rbegin(); model != mModels.rend(); ++model) {
    for (size_t i = 0; i < mMaterials.size(); ++i) {
      if (mMaterials[i].parent == model->id &&
          mMaterials[i].number == model->materialIndex) {
        model->material = static_cast<int>(i);
        break;
      }
    }
    // A mesh without faces needs none: it is never drawn.
    const bool faceless = model->tris.empty() && model->quads.empty() && model->polys.empty();
    if (model->material < 0 && !faceless) fault("Didn't find the material with the ParentID and Index you asked for.");
  }
}

// Loads one file into the target. The lists and the set of seen IDs are not cleared here, so each
// file needs a fresh parser. Without a physics sink, physics chunks and footprints are passed
// over.
bool ParseCob::load(const std::string& fileName, Structure& target, PhysicsSink* physics) {
  mFileName = fileName;
  mFailure.clear();
  mWantPhysics = physics != nullptr;
  PackedFile file;
  if (!fileName.empty() && file.open(fileName) && file.size() > 0) {
    // One read of the whole file.
    mData.resize(static_cast<size_t>(file.size()));
    // A short read is treated like a file that could not be opened.
    if (file.read(reinterpret_cast<char*>(mData.data()), 1, file.size()) != file.size()) mData.clear();
  }
  file.close();
  if (mData.empty()) {
    target.getSubGroups().clear();
    target.getSubModels().clear();
    mFailure = "MISSING ASSET?: '" + fileName + "' Not a valid file name.  Do you have the right path?";
    ErrorLog::printError("%s\n", mFailure.c_str());
    return false;
  }
  target.setName("");
  target.getSubGroups().clear();
  target.getSubModels().clear();
  target.getLights().clear();
  mPos = 0;
  if (mData.size() >= kHeaderLength && std::memcmp(mData.data(), kStandardHeader, kHeaderLength) == 0) {
    mStandardHeader = true;
  } else if (mData.size() >= kHeaderLength && std::memcmp(mData.data(), kMakerHeader, kHeaderLength) == 0) {
    mStandardHeader = false;
  } else {
    ErrorLog::printError("ParseCob::load(): '%s' Not a V00.01, Binary, Little Endian Caligari Object!",
                         fileName.c_str());
    mFailure = "CORRUPTED ASSET?: '" + fileName + "': not a binary, little-endian model file of version V00.01";
    return false;
  }
  mPos = kHeaderLength;

  try {
    // Ends at the END chunk, which goes through skipChunk first and so needs a full header. Data
    // that runs out earlier ends in a fault from one of the readers.
    for (;;) {
      int ignored = 0;
      char type[5] = {0, 0, 0, 0, 0};
      for (int i = 0; i < 4; ++i) type[i] = static_cast<char>(std::toupper(readChar(ignored)));
      readLong(ignored);  // version
      if (std::strcmp(type, "GROU") == 0) readGROU();
      else if (std::strcmp(type, "MAT1") == 0) readMAT1();
      else if (std::strcmp(type, "LGHT") == 0) readLGHT();
      else if (std::strcmp(type, "POLH") == 0) readPOLH();
      else if (std::strcmp(type, "PHAN") == 0) readPHAN();
      else if (std::strcmp(type, "CHAN") == 0) readCHAN();
      else skipChunk();
      if (std::strcmp(type, "END ") == 0) break;
    }
    // These steps can still raise a fault, so they stay inside the try; the steps after it raise
    // none, and the target gets its nodes only there.
    attachMaterials();
    indexChildren();
    checkDepth(0, 0);
  } catch (const CobFault& f) {
    mFailure = "CORRUPTED ASSET?: '" + fileName + "': " + f.message;
    ErrorLog::printError("%s\n", mFailure.c_str());
    return false;
  }
  // The order matters from here on: keyframe helpers and texture handles are written into the
  // collected data, makeLights copies the helpers into the light handles, and buildHierarchy then
  // copies all of it into the target.
  attachAnimations();
  registerTextures();
  if (physics) fillPhysics(*physics);
  makeLights();
  buildHierarchy(target);
  target.updateBounds();
  target.activateAnimations("");
  target.prepareGeometry();
  return true;
}

// Maps a parent ID to positions in the flat lists, in file order. The key 0 holds the top level.
void ParseCob::indexChildren() {
  for (size_t i = 0; i < mGroups.size(); ++i) mGroupChildren[mGroups[i].parent].push_back(i);
  for (size_t i = 0; i < mModels.size(); ++i) mModelChildren[mModels[i].parent].push_back(i);
  for (size_t i = 0; i < mLights.size(); ++i) mLightChildren[mLights[i].parent].push_back(i);
}

// Bounds the recursion of fillGroup and collectChildren before it starts. The root has depth 0 and
// top-level groups depth 1, so 256 nested groups pass and the 257th is refused.
void ParseCob::checkDepth(int32_t id, int depth) const {
  if (depth > kMaxDepth) fault("ParseCob::buildHierarchy(): groups nest deeper than %d", kMaxDepth);
  auto kids = mGroupChildren.find(id);
  if (kids == mGroupChildren.end()) return;
  for (size_t i : kids->second) checkDepth(mGroups[i].id, depth + 1);
}

void ParseCob::attachAnimations() {
  WorldLink* world = WorldLink::installed();
  auto attach = [&](NodeData& node, bool group) {
    auto channels = mChannels.find(node.id);
    if (channels == mChannels.end() || !world) {
      // A group without channels, or loaded with no world installed, loses its file matrix to the
      // identity. Meshes and lights keep theirs.
      if (group) {
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(node.matrix, kIdentity, sizeof kIdentity);
      }
      return;
    }
    node.helper = world->addKeyframeHelper(channels->second);
    node.helper->prepareKeyframes();
    node.helper->importAnims(companionName(mFileName));
    // An animated group's matrix is transposed in place, which moves the translation from m[3],
    // m[7] and m[11] to m[12], m[13] and m[14]. Visiting only c above r swaps each pair once;
    // visiting all would undo the swap.
    if (group)
      for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(node.matrix[r * 4 + c], node.matrix[c * 4 + r]);
  };
  for (NodeData& g : mGroups) attach(g, true);
  for (MeshData& m : mModels) attach(m, false);
  for (LightData& l : mLights) attach(l, false);
  // Materials are not nodes, so a temporary node carries the ID in and the helper out.
  for (MaterialEntry& m : mMaterials) {
    NodeData asNode;
    asNode.id = m.id;
    attach(asNode, false);
    m.data.setKeyframeHelper(asNode.helper);
  }
}

// Goes by the meshes, so a material that no mesh uses never asks for its texture. The handle is
// kept in the shared entry, where fillModel finds it.
void ParseCob::registerTextures() {
  for (const MeshData& mesh : mModels) {
    if (mesh.material < 0) continue;
    Material& m = mMaterials[static_cast<size_t>(mesh.material)].data;
    if (m.textured && m.mTextureHandle < 0) m.mTextureHandle = TextureManager::getHandle(m.texName);
  }
}

void ParseCob::fillPhysics(PhysicsSink& sink) const {
  const PhysicsData& p = mPhysics;
  if (p.present) {
    if (p.massValid) sink.setMass(p.mass);
    sink.setExtra1(p.extra[0]);
    sink.setExtra2(p.extra[1]);
    sink.setExtra3(p.extra[2]);
    sink.setOrigin(p.origin);
    if (p.flags & kPhysicsInitialMotion) {
      sink.setInitialVelocity(p.velocity);
      ErrorLog::printInfo("Read initial motion from physics chunk: %f, %f, %f\n", p.velocity.x, p.velocity.y,
                          p.velocity.z);
    }
    if (p.flags & kPhysicsInitialSpin) {
      sink.setSpinCenter(p.spinCenter);
      sink.setInitialSpin(p.spin);
    }
    if (p.flags & kPhysicsAcceleration) {
      sink.setLinearAcceleration(p.acceleration);
      ErrorLog::printInfo("Read acceleration from physics chunk: %f, %f, %f\n", p.acceleration.x,
                          p.acceleration.y, p.acceleration.z);
    }
    if (p.flags & kPhysicsSpinAcceleration) {
      sink.setSpinAccelerationCenter(p.spinAccelCenter);
      sink.setSpinAcceleration(p.spinAccel);
    }
  }
  // Footprints come from meshes rather than the physics chunk, so they are passed on even when the
  // file has no such chunk.
  for (const PhysicsData::Footprint& f : p.footprints) sink.addAttachPointSet(f.xWidth, f.yWidth, f.center);
}

// Makes one handle for each light in the same order as mLights, since the positions in
// mLightChildren are used to index mLightHandles.
void ParseCob::makeLights() {
  for (const LightData& l : mLights) {
    LightHandle light;
    light.setName(l.name);
    light.setPivot(l.axes.point());
    math::Matrix4 local;
    local.set(l.matrix);
    // The file's matrix has its translation at the end of the rows; transposing moves it to the
    // last four values.
    local.transpose(4);
    light.setLocalMatrix(local);
    light.setType(l.type);
    light.setColor(l.color);
    light.setChunkValues(l.chunkB, l.chunkA);
    light.setFalloff(l.falloff);
    light.setKeyframeHelper(l.helper);
    light.createRecord();
    mLightHandles.push_back(light);
  }
}

// Calls collectChildren, which calls back here for each subgroup; checkDepth has limited how deep
// this goes.
void ParseCob::fillGroup(const NodeData& node, Group& group) const {
  group.setName(node.name);
  group.setLocalFrame(node.axes);
  math::Matrix4 transform;
  transform.set(node.matrix);
  group.setTransformMatrix(transform);
  group.setKeyframes(node.helper);
  collectChildren(node.id, group);
}

// Children are built in place in their parent's lists, so that no mesh is
// copied on its way up the tree.
void ParseCob::collectChildren(int32_t id, Group& into) const {
  // Children are added in the reverse of file order, while buildHierarchy adds the top level in
  // file order. The reference to the new last element stays valid during the recursion, because
  // deeper calls grow only that child's own lists.
  auto groups = mGroupChildren.find(id);
  if (groups != mGroupChildren.end())
    for (auto i = groups->second.rbegin(); i != groups->second.rend(); ++i) {
      into.getSubGroups().emplace_back();
      fillGroup(mGroups[*i], into.getSubGroups().back());
    }
  auto models = mModelChildren.find(id);
  if (models != mModelChildren.end())
    for (auto i = models->second.rbegin(); i != models->second.rend(); ++i) {
      into.getSubModels().emplace_back();
      fillModel(mModels[*i], into.getSubModels().back());
    }
  auto lights = mLightChildren.find(id);
  if (lights != mLightChildren.end())
    for (auto i = lights->second.rbegin(); i != lights->second.rend(); ++i) into.addLight(mLightHandles[*i]);
}

// Nodes are reached only from parent ID 0, so one whose parent ID belongs to no group is left out
// of the tree.
void ParseCob::buildHierarchy(Structure& target) const {
  auto groups = mGroupChildren.find(0);
  auto models = mModelChildren.find(0);
  auto lights = mLightChildren.find(0);
  const size_t topGroups = groups == mGroupChildren.end() ? 0 : groups->second.size();
  const bool topModels = models != mModelChildren.end() && !models->second.empty();
  // One top-level group and no top-level mesh: the structure is that group,
  // with its lights only.
  if (topGroups == 1 && !topModels) {
    fillGroup(mGroups[groups->second.front()], target);
    return;
  }
  target.setName(mStructureName);
  if (groups != mGroupChildren.end())
    for (size_t i : groups->second) {
      target.getSubGroups().emplace_back();
      fillGroup(mGroups[i], target.getSubGroups().back());
    }
  if (topModels)
    for (size_t i : models->second) {
      target.getSubModels().emplace_back();
      fillModel(mModels[i], target.getSubModels().back());
    }
  if (lights != mLightChildren.end())
    for (size_t i : lights->second) target.addLight(mLightHandles[i]);
}

void ParseCob::fillModel(const MeshData& mesh, Model& model) const {
  model.setName(mesh.name);
  model.setLocalFrame(mesh.axes);
  // Sizes the texture coordinate array as well. getVertexIndex added positions and texture
  // coordinates in pairs, so the loop below fills exactly two floats a vertex.
  model.allocateVertices(static_cast<unsigned>(mesh.vertices.size()));
  model.getVertices() = mesh.vertices;
  float* uv = model.getTexCoords();
  for (size_t i = 0; i < mesh.texCoords.size(); ++i) {
    uv[2 * i] = mesh.texCoords[i][0];
    uv[2 * i + 1] = mesh.texCoords[i][1];
  }
  model.allocateTriangles(static_cast<unsigned>(mesh.tris.size()));
  for (size_t i = 0; i < mesh.tris.size(); ++i)
    model.getTriangles()[i] = TriStruct(mesh.tris[i][0], mesh.tris[i][1], mesh.tris[i][2]);
  model.allocateQuads(static_cast<unsigned>(mesh.quads.size()));
  for (size_t i = 0; i < mesh.quads.size(); ++i)
    model.getQuads()[i] = QuadStruct(mesh.quads[i][0], mesh.quads[i][1], mesh.quads[i][2], mesh.quads[i][3]);
  model.allocatePolys(static_cast<unsigned>(mesh.polys.size()));
  for (size_t i = 0; i < mesh.polys.size(); ++i) model.getPolys()[i] = PolyStruct(mesh.polys[i]);
  model.setKeyframeHelper(mesh.helper);
  // The value is negative for a mesh without faces, which attachMaterials lets through without a
  // material. The registry hands back its own index, which is the one setMaterial takes.
  if (mesh.material >= 0)
    model.setMaterial(MaterialRegistry::addMaterial(mMaterials[static_cast<size_t>(mesh.material)].data));
}

}  // namespace graphics
