#ifndef QV_TESTS_GRAPHICS_COBFIXTURES_H
#define QV_TESTS_GRAPHICS_COBFIXTURES_H

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "cobwrite/CobChunkWriter.h"
#include "cobwrite/CobWriter.h"
#include "cobwrite/ModelSource.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cobtest {

// The model file of a source, written by the model writer.
inline std::string fromSource(const std::string& text) {
  ModelSource source;
  std::string error;
  EXPECT_TRUE(source.parse(text, error)) << error;
  CobWriter writer;
  std::vector<uint8_t> bytes;
  std::string anim;
  EXPECT_TRUE(writer.write(source, bytes, anim, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

// Files a model file as a game file under the name; the asset tree keeps
// it for the process, so every call needs a name of its own.
inline void fileModel(const std::string& name, const std::string& bytes) {
  const std::string path = qvtest::makeTempDir("qvcob") + "/model.cob";
  ASSERT_TRUE(qvtest::writeFile(path, bytes));
  ASSERT_TRUE(AssetTree::getInstance()->insert(name, new FilesystemFile(path))) << name;
}

// A name no earlier call gave.
inline std::string freshName(const std::string& stem = "models/cobtest") {
  static int made = 0;
  return stem + std::to_string(++made) + ".cob";
}

inline std::string bytesOf(const CobChunkWriter& w) { return std::string(w.data().begin(), w.data().end()); }

const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
const float kAxes[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

struct Corner {
  int32_t v, t;
};

// The data of a polygon object chunk with the given vertices (x y z),
// texture vertices (u v) and faces (corners as written, in file order).
inline void polhData(CobChunkWriter& w, const std::string& name, const std::vector<float>& xyz,
                     const std::vector<float>& uv, const std::vector<std::vector<Corner>>& faces,
                     const float matrix[12] = kIdentity, uint8_t flags = 0, uint16_t material = 0) {
  w.name(name);
  w.axes(kAxes);
  w.matrix(matrix);
  w.i32(static_cast<int32_t>(xyz.size() / 3));
  for (float f : xyz) w.f32(f);
  w.i32(static_cast<int32_t>(uv.size() / 2));
  for (float f : uv) w.f32(f);
  w.i32(static_cast<int32_t>(faces.size()));
  for (const auto& face : faces) {
    w.u8(flags);
    w.u16(static_cast<uint16_t>(face.size()));
    w.u16(material);
    for (const Corner& c : face) {
      w.i32(c.v);
      w.i32(c.t);
    }
  }
  if (w.form() == CobChunkWriter::Header::Maker) {
    w.bytes("l:");
    w.u16(0);
  }
}

// The whole polygon object chunk.
inline void polh(CobChunkWriter& w, int32_t id, int32_t parent, const std::string& name,
                 const std::vector<float>& xyz, const std::vector<float>& uv,
                 const std::vector<std::vector<Corner>>& faces, const float matrix[12] = kIdentity,
                 uint8_t flags = 0, uint16_t material = 0) {
  w.beginChunk("POLH", id, parent);
  polhData(w, name, xyz, uv, faces, matrix, flags, material);
  w.endChunk();
}

// A textured material of the given number for a polygon object.
inline void mat1(CobChunkWriter& w, int32_t id, int32_t parent, uint16_t number = 0,
                 const std::vector<float>& rgba = {1, 1, 1, 1}, const std::string& maps = "t",
                 const std::string& texture = "white.tga") {
  w.beginChunk("MAT1", id, parent);
  w.u16(number);
  w.u8('p');
  w.u8('f');
  w.u8(30);
  for (float c : rgba) w.f32(c);
  for (int i = 0; i < 4; ++i) w.f32(0.5f);
  for (char m : maps) {
    if (m == 't') {
      w.bytes("t:");
      w.u8(1);
      w.string(texture);
      w.f32(0.25f);
      w.f32(0.5f);
      w.f32(2);
      w.f32(3);
    } else if (m == 'b') {
      w.bytes("b:");
      w.u8(0);
      w.string("bump.tga");
      for (int i = 0; i < 5; ++i) w.f32(0);
    }
  }
  w.endChunk();
}

inline void group(CobChunkWriter& w, int32_t id, int32_t parent, const std::string& name,
                  const float matrix[12] = kIdentity) {
  w.beginChunk("GROU", id, parent);
  w.name(name);
  w.axes(kAxes);
  w.matrix(matrix);
  w.endChunk();
}

// A channel chunk of the type with keys of the given floats each (frame
// first).
inline void chan(CobChunkWriter& w, int32_t id, int32_t parent, const std::string& type,
                 const std::vector<std::vector<float>>& keys, const std::string& name = "Global") {
  w.beginChunk("CHAN", id, parent);
  w.string(name);
  w.string(type);
  w.u16(0);
  w.u16(static_cast<uint16_t>(keys.size()));
  for (const auto& key : keys)
    for (float f : key) w.f32(f);
  w.endChunk();
}

// One triangle (0,0,0) (1,0,0) (0,1,0) in mesh "tri" with its material.
inline void triangleMesh(CobChunkWriter& w, int32_t id, int32_t parent, const std::string& name = "tri") {
  polh(w, id, parent, name, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {{{0, 0}, {1, 1}, {2, 2}}});
  mat1(w, id + 1, id);
}

}  // namespace cobtest

#endif
