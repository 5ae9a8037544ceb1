// Loading a large model file (20,000 quads whose corners split, under 200
// groups) from a game-file folder, and a structure-bank hit for a name in
// mixed case.
#include "BenchHome.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "cobwrite/CobChunkWriter.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "texgen/TextureGenerator.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 200;
constexpr int kQuadsPerMesh = 100;
constexpr int kPositions = 200;  // four per quad of one half; each used with two texture vertices

std::string bigModel() {
  CobChunkWriter w;
  const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  const float axes[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  int32_t id = 1;
  for (int g = 0; g < kGroups; ++g) {
    const int32_t group = id++;
    w.beginChunk("GROU", group, 0);
    w.name("group" + std::to_string(g));
    w.axes(axes);
    w.matrix(identity);
    w.endChunk();
    const int32_t mesh = id++;
    w.beginChunk("POLH", mesh, group);
    w.name("mesh" + std::to_string(g));
    w.axes(axes);
    w.matrix(identity);
    w.i32(kPositions);
    for (int v = 0; v < kPositions; ++v) w.xyz(float(v / 4), float(v % 2), float(g));
    w.i32(2 * kPositions);
    for (int t = 0; t < 2 * kPositions; ++t) {
      w.f32(float(t % 7) / 7.0f);
      w.f32(float(t % 5) / 5.0f);
    }
    w.i32(kQuadsPerMesh);
    for (int q = 0; q < kQuadsPerMesh; ++q) {
      w.u8(0);
      w.u16(4);
      w.u16(0);
      const int base = 4 * (q % (kPositions / 4)), set = (q / (kPositions / 4)) * kPositions;
      for (int c = 0; c < 4; ++c) {
        w.i32(base + c);
        w.i32(base + c + set);
      }
    }
    w.endChunk();
    w.beginChunk("MAT1", id++, mesh);
    w.u16(0);
    w.u8('p');
    w.u8('f');
    w.u8(30);
    for (int i = 0; i < 8; ++i) w.f32(1);
    w.bytes("t:");
    w.u8(0);
    w.string("white.tga");
    for (int i = 0; i < 4; ++i) w.f32(1);
    w.endChunk();
  }
  w.writeEnd();
  return std::string(w.data().begin(), w.data().end());
}

// The model filed as a game file under the name.
size_t fileModel(const std::string& name) {
  static const std::string folder = bench::BenchHome::scratchFolder("models");
  static const bool textured = [] {
    // The texture the meshes name, as the game folder has it.
    std::vector<TextureGenerator::Picture> pictures;
    std::string error;
    TextureGenerator::generate("white.tga solid 8 8 255 255 255\n", pictures, error);
    TextureGenerator::writeAll(pictures, folder, error);
    AssetTree::getInstance()->insert("textures/white.tga", new FilesystemFile(folder + "/white.tga"));
    return true;
  }();
  (void)textured;
  const std::string bytes = bigModel();
  const std::string path = folder + "/" + std::to_string(bytes.size()) + name.substr(name.rfind('/') + 1);
  std::ofstream(path, std::ios::binary) << bytes;
  AssetTree::getInstance()->insert(name, new FilesystemFile(path));
  return bytes.size();
}

// A quiet log, and the shell's flag as start-up leaves it without a window.
void quiet() {
  namedFlags().set("haveOpenGLContext", false);
  ErrorLog::setLogDirectory("/dev");
  ErrorLog::setLogName("null");
  ErrorLog::setFilter("");
}

void BM_LoadBigModel(benchmark::State& state) {
  quiet();
  const size_t bytes = fileModel("models/benchbig.cob");
  for (auto _ : state) {
    graphics::Structure structure;
    graphics::PhysicsRecord physics;
    if (!Parser::load("models/benchbig.cob", structure, &physics)) state.SkipWithError("the model did not load");
    benchmark::DoNotOptimize(structure);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["faces/s"] =
      benchmark::Counter(double(kGroups) * kQuadsPerMesh, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadBigModel)->Unit(benchmark::kMillisecond);

void BM_BankHitMixedCase(benchmark::State& state) {
  quiet();
  fileModel("models/benchbank.cob");
  StructureBank* bank = StructureBank::getInstance();
  if (!bank->getStructure("models/benchbank.cob")) state.SkipWithError("the model did not load");
  for (auto _ : state) benchmark::DoNotOptimize(bank->getStructure("Models/BenchBank.COB"));
}
BENCHMARK(BM_BankHitMixedCase);

}  // namespace

int main(int argc, char** argv) {
  // The files the benchmark writes go to a temporary folder of its own.
  return bench::runInTemporaryHome(argc, argv);
}
