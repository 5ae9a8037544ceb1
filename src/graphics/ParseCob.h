#ifndef QV_GRAPHICS_PARSECOB_H
#define QV_GRAPHICS_PARSECOB_H

#include "graphics/KeyframeHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/Material.h"
#include "util/Color.h"
#include "util/Point.h"
#include "util/Position.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace graphics {

class Group;
class Model;
class PhysicsSink;
class Structure;

// Reads one model file into a structure. The whole file is read into
// memory and every chunk into flat lists tagged with chunk IDs; only when
// the end chunk was reached without a fault are keyframe helpers handed to
// the world, the physics data filled and the tree built. A file that is
// cut short or breaks the format is reported ("CORRUPTED ASSET?: ") and
// leaves the structure empty; model files are untrusted, so every count,
// length and index is checked before use.
class ParseCob {
public:
  bool load(const std::string& fileName, Structure& target, PhysicsSink* physics);
  // Why the last load refused its file, as the report names it
  // ("CORRUPTED ASSET?: '<file>': ..."); empty after a load that succeeded.
  const std::string& getFailure() const { return mFailure; }

  // The companion animation list of a model file: lower-cased, ".cob"
  // replaced by ".anim".
  static std::string companionName(const std::string& fileName);

private:
  struct NodeData {
    int32_t id = 0;
    int32_t parent = 0;
    std::string name;
    math::Position axes;
    float matrix[16] = {};
    KeyframeHelper* helper = nullptr;  // the world's, once handed over
  };
  struct MeshData : NodeData {
    std::vector<math::Point> vertices;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<std::array<int, 3>> tris;
    std::vector<std::array<int, 4>> quads;
    std::vector<std::vector<int>> polys;
    uint16_t materialIndex = 0;
    int material = -1;  // index into mMaterials once attached
  };
  struct LightData : NodeData {
    int type = 0;
    Color color;
    float chunkA = 0.0f, chunkB = 0.0f;
    int falloff = 0;
  };
  struct MaterialEntry {
    int32_t id = 0;
    int32_t parent = 0;
    uint16_t number = 0;
    Material data;
  };
  struct PhysicsData {
    bool present = false;
    math::Point origin, spinCenter, spinAccelCenter;
    math::Vector velocity{0, 0, 0}, spin{0, 0, 0}, acceleration{0, 0, 0}, spinAccel{0, 0, 0};
    bool massValid = false;
    float mass = 0.0f;
    float extra[3] = {0.0f, 0.0f, 0.0f};
    int32_t flags = 0;
    struct Footprint {
      float xWidth, yWidth;
      math::Point center;
    };
    std::vector<Footprint> footprints;
  };

  // Value readers: each checks that its bytes lie within the file and
  // counts them into the running chunk counter.
  uint8_t readChar(int& counter);
  uint16_t readInt(int& counter);
  int32_t readLong(int& counter);
  float readFloat(int& counter);
  std::string readString(int& counter, const char* reader);
  std::string readName(int& counter, const char* reader);
  void readXyz(math::Point& p, int& counter);
  void readXyz(math::Vector& v, int& counter);
  void readLocalAxes(math::Position& axes, int& counter);
  void readTransform(float m[16], int& counter);
  // A count of records of the given size that must fit in the rest of the
  // file.
  int32_t readCount(int recordBytes, int& counter, const char* what);
  void readChunkHeader(NodeData& node, int32_t& length, int& counter);
  void checkId(int32_t id);
  // Skips what is left of a chunk after its reader took what it knows (a
  // later version's fields), by the chunk's data length.
  void skipRest(const char* reader, int32_t length, int counter);

  void readGROU();
  void readMAT1();
  void readLGHT();
  void readPOLH();
  void readPHAN();
  void readCHAN();
  void skipChunk();

  int getVertexIndex(const MeshData& mesh, int v, int t);
  void attachMaterials();
  // Indexes the objects by parent and refuses trees nested too deeply.
  void indexChildren();
  void checkDepth(int32_t id, int depth) const;
  // After a load without faults: keyframe helpers to the world, the
  // physics data to the sink, light records, the tree.
  void attachAnimations();
  // Registers the textures of the materials meshes use.
  void registerTextures();
  void fillPhysics(PhysicsSink& sink) const;
  void makeLights();
  void collectChildren(int32_t id, Group& into) const;
  void buildHierarchy(Structure& target) const;
  void fillModel(const MeshData& mesh, Model& model) const;
  void fillGroup(const NodeData& node, Group& group) const;

  std::string mFileName;
  std::string mFailure;
  bool mStandardHeader = true;
  bool mWantPhysics = false;
  std::vector<uint8_t> mData;
  size_t mPos = 0;

  Material mMaterial;
  std::vector<math::Point> mInVertices;
  std::vector<std::array<float, 2>> mInTexVertices;
  std::map<std::pair<int, int>, int> mCornerMap;
  std::vector<math::Point>* mOutVertices = nullptr;
  std::vector<std::array<float, 2>>* mOutTexVertices = nullptr;

  std::vector<NodeData> mGroups;
  std::vector<MeshData> mModels;
  std::vector<LightData> mLights;
  std::vector<LightHandle> mLightHandles;  // parallel to mLights once made
  std::vector<MaterialEntry> mMaterials;
  std::map<int32_t, KeyframeHelper> mChannels;
  std::set<int32_t> mIds;
  std::map<int32_t, std::vector<size_t>> mGroupChildren, mModelChildren, mLightChildren;
  std::string mStructureName;
  PhysicsData mPhysics;
};

}  // namespace graphics

#endif
