#ifndef QV_TESTS_GRAPHICS_ROOMFILES_H
#define QV_TESTS_GRAPHICS_ROOMFILES_H

// Rooms and portals as the arena gets them: model sources written by the
// model writer, filed as game files and read back by the model reader.

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "cobwrite/CobWriter.h"
#include "cobwrite/ModelSource.h"
#include "graphics/Model.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace roomfiles {

// A source float, written so that the writer reads it back exactly.
inline std::string num(float f) {
  std::ostringstream out;
  out.precision(9);
  out << f;
  return out.str();
}

// The source of a mesh of one quad with the four corners in order (its
// front by the right-hand rule), textured white in the colour, or hidden.
inline std::string quadMesh(const std::string& name, const math::Point (&c)[4], const std::string& color = "") {
  std::string text = "mesh " + name + " {\n";
  for (const math::Point& p : c) text += "  vertex " + num(p.x) + " " + num(p.y) + " " + num(p.z) + "\n";
  text += "  uv 0 0\n  uv 1 0\n  uv 1 1\n  uv 0 1\n  face 0/0 1/1 2/2 3/3\n";
  text += color.empty() ? "  hidden\n" : "  texture white.tga\n  color " + color + "\n";
  return text + "}\n";
}

// The source of a room over x0..x0 + 100, y 0..100 with the letter code
// as its group: the floor outline "shadow" and the outer walls "boundary"
// at the top level (hidden), and in the group a grey floor of columns x
// rows quads; extra is added to the group (walls to be seen).
inline std::string roomSource(const std::string& code, float x0, int columns, int rows,
                              const std::string& extra = "") {
  const float x1 = x0 + 100;
  std::string text = "header standard\n";
  text += quadMesh("shadow", {{x0, 0, 0}, {x1, 0, 0}, {x1, 100, 0}, {x0, 100, 0}});
  text += "mesh boundary {\n";
  const math::Point corners[4] = {{x0, 0, 0}, {x1, 0, 0}, {x1, 100, 0}, {x0, 100, 0}};
  for (const math::Point& p : corners) {
    text += "  vertex " + num(p.x) + " " + num(p.y) + " 0\n";
    text += "  vertex " + num(p.x) + " " + num(p.y) + " 40\n";
  }
  text += "  uv 0 0\n";
  for (int i = 0; i < 4; ++i) {
    const int a = 2 * i, b = 2 * ((i + 1) % 4);
    text += "  face " + std::to_string(a) + "/0 " + std::to_string(b) + "/0 " + std::to_string(b + 1) + "/0 " +
            std::to_string(a + 1) + "/0\n";
  }
  text += "  hidden\n}\n";
  text += "group " + code + " {\n";
  text += "  mesh floor {\n    grid 50 50 " + std::to_string(columns) + " " + std::to_string(rows) + "\n";
  text += "    at " + num(x0 + 50) + " 50 0\n    texture white.tga\n    color 0.3 0.3 0.3\n  }\n";
  return text + extra + "}\n";
}

// The source of the doorway portal in the wall x = x0 (y 40..60, z 0..20,
// facing +X): one hidden quad named like the arena's portals.
inline std::string doorwaySource(const std::string& name, float x0) {
  return "header standard\n" +
         quadMesh(name, {{x0, 40, 0}, {x0, 60, 0}, {x0, 60, 20}, {x0, 40, 20}});
}

// Writes the source with the model writer, files the bytes as a game file
// under a fresh name (the asset tree keeps a name for the process) and
// reads it into the structure; false with the reason otherwise.
inline bool load(const std::string& source, graphics::Structure& structure, std::string& error) {
  ModelSource model;
  CobWriter writer;
  std::vector<uint8_t> bytes;
  std::string anim;
  if (!model.parse(source, error) || !writer.write(model, bytes, anim, error)) return false;
  static std::string folder;
  if (folder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qvrooms.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "no folder for the room files";
      return false;
    }
    folder = pattern;
  }
  static int made = 0;
  const std::string stem = "room" + std::to_string(++made) + ".cob";
  const std::string path = folder + "/" + stem;
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
  }
  const std::string name = "models/rooms/" + stem;
  if (!AssetTree::getInstance()->insert(name, new FilesystemFile(path))) {
    error = "cannot file " + name;
    return false;
  }
  if (!Parser::load(name, structure, nullptr)) {
    error = "the reader refused " + name;
    return false;
  }
  return true;
}

// The portal shape of a loaded doorway file: its one top-level mesh.
inline bool loadPortalShape(const std::string& source, graphics::Model& shape, std::string& error) {
  graphics::Structure file;
  if (!load(source, file, error)) return false;
  if (file.getTopGroup().getSubModels().size() != 1) {
    error = "the doorway file holds no single mesh";
    return false;
  }
  shape = file.getTopGroup().getSubModels().front();
  return true;
}

}  // namespace roomfiles

#endif
