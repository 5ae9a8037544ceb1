#include "app/ShellCommands.h"

#include "util/CommandProcessor.h"
#include "util/XMsg.h"

namespace ShellCommands {
namespace {
// The frame loop's pause is the processor's anonymous one.
const std::string kMainLoopHolder;
}  // namespace

void queue(const std::string& line) { CommandProcessor::getInstance()->queueCommand(line); }
void pause() { CommandProcessor::getInstance()->pauseProcessing(kMainLoopHolder); }
void resume() { CommandProcessor::getInstance()->resumeProcessing(kMainLoopHolder); }
std::string processOne() { return CommandProcessor::getInstance()->processQueue(); }
bool loadMessages() { return XMsg::loadMessages(); }

}  // namespace ShellCommands
