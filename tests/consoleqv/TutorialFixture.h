#ifndef QV_TESTS_CONSOLEQV_TUTORIALFIXTURE_H
#define QV_TESTS_CONSOLEQV_TUTORIALFIXTURE_H

#include "TreeFixture.h"
#include "SoundTestSupport.h"
#include "assets/AssetTree.h"
#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"

#include <memory>
#include <string>

namespace qvtest {

// A fresh tutorial singleton over a fresh component tree, with the game
// files of a private folder, a recording sound back end and the error log.
struct TutorialTest : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    TutorialStateMachine::destroyInstance();
    machine = TutorialStateMachine::getInstance();
    log = std::make_unique<LogCapture>(getenv("QV_TRACE") ? getenv("QV_TRACE") : "e");
    // The game files of the private folder: no archive names "text", so the
    // asset tree asks the program directory's file system for each.
    mSavedProgramDirectory = AssetTree::getInstance()->getProgramDirectory();
    AssetTree::getInstance()->setProgramDirectory(files.path());
  }
  void TearDown() override {
    AssetTree::getInstance()->setProgramDirectory(mSavedProgramDirectory);
    log.reset();
    TutorialStateMachine::destroyInstance();
    TreeTest::TearDown();
  }
  // Writes the file as "text/test.tsm", loads it and gives what it logged.
  std::string load(const std::string& contents) {
    files.write("text/test.tsm", contents);
    log->clear();
    machine->load("text/test.tsm");
    return log->text();
  }
  static Event event(int32_t type, const std::string& s = std::string()) {
    Event e(type);
    e.s = s;
    return e;
  }

  GameFileFolder files;
  soundtest::RecordingSound sound;
  std::unique_ptr<LogCapture> log;
  TutorialStateMachine* machine = nullptr;

private:
  std::string mSavedProgramDirectory;
};

}  // namespace qvtest

#endif
