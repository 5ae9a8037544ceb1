#ifndef QV_TOOLS_COBWRITE_MODELSOURCE_H
#define QV_TOOLS_COBWRITE_MODELSOURCE_H

#include <array>
#include <memory>
#include <string>
#include <vector>

// The readable description of a model that cobwrite turns into a model
// file: a tree of groups, meshes and lights with their placements,
// materials, keyframes and named animations, and the physics record. See
// docs/models-and-textures.md for the text form.
class ModelSource {
public:
  using Vec3 = std::array<float, 3>;

  // One key of a channel: the frame and up to five values (a position, an
  // axis and an angle in degrees, scale factors or a colour).
  struct Key {
    float frame = 0.0f;
    std::array<float, 5> values{};
  };
  enum class Channel { Move, Rotate, Scale, Color, LightColor };
  struct ChannelKeys {
    Channel kind = Channel::Move;
    std::vector<Key> keys;
  };

  struct Material {
    char shader = 'p';
    char facet = 'f';
    int angle = 30;
    std::array<float, 4> color{{1.0f, 1.0f, 1.0f, 1.0f}};
    float ambient = 0.1f;
    float specular = 0.1f;
    float hilite = 0.1f;
    float ior = 1.0f;
    enum class Map { None, Texture, Environment } map = Map::None;
    std::string file;
    bool overlay = false;
    float offset[2] = {0.0f, 0.0f};
    float repeat[2] = {1.0f, 1.0f};
    std::vector<ChannelKeys> channels;
  };

  // A corner names a vertex and a texture vertex of the mesh.
  struct Face {
    std::vector<std::pair<int, int>> corners;
  };

  struct Node {
    enum class Kind { Group, Mesh, Light } kind = Kind::Group;
    std::string name;
    int line = 0;
    // Placement: translation, rotation (axis, degrees) and scale factors.
    Vec3 translate{};
    std::array<float, 4> rotate{{0.0f, 0.0f, 1.0f, 0.0f}};
    Vec3 scale{{1.0f, 1.0f, 1.0f}};
    // Group pivot (local axes centre).
    Vec3 pivot{};
    // Mesh.
    bool hidden = false;
    std::vector<Vec3> vertices;
    std::vector<std::array<float, 2>> texVertices;
    std::vector<Face> faces;
    Material material;
    // Light.
    bool directional = true;
    bool attenuated = false;
    Vec3 direction{{0.0f, 0.0f, -1.0f}};
    Vec3 lightColor{{0.125f, 0.125f, 0.125f}};
    std::vector<ChannelKeys> channels;
    std::vector<std::unique_ptr<Node>> children;
  };

  struct Physics {
    bool present = false;
    Vec3 origin{};
    Vec3 velocity{};
    Vec3 spinCenter{};
    Vec3 spin{};
    Vec3 acceleration{};
    Vec3 spinAccelCenter{};
    Vec3 spinAccel{};
    float mass = 1.0f;
    Vec3 extra{};
    int flags = 0;
  };

  struct Animation {
    std::string name;
    int start = 0;
    int end = 0;
    std::string target;
  };

  // Reads the text; false with a message naming the line on a fault.
  bool parse(const std::string& text, std::string& error);

  bool makerHeader() const { return mMaker; }
  const std::vector<std::unique_ptr<Node>>& topLevel() const { return mTop; }
  const Physics& physics() const { return mPhysics; }
  const std::vector<Animation>& animations() const { return mAnimations; }

private:
  bool mMaker = false;
  std::vector<std::unique_ptr<Node>> mTop;
  Physics mPhysics;
  std::vector<Animation> mAnimations;
};

#endif
