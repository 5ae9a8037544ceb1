/*
 * Keeps the open statements as a stack of plain pointers, so popping or clearing doesn't delete a
 * node. Pushing links a node to the statement around it; a null node or an empty stack is reported
 * to ErrorLog and changes nothing.
 */
#include "language/parser/ControlStack.h"

#include "language/BodyNode.h"
#include "language/StmtNode.h"
#include "language/parser/GrammarState.h"
#include "util/ErrorLog.h"

#include <algorithm>
#include <typeinfo>

namespace {
const char kSource[] = "parser/Icered";
}

void ControlStack::push(StmtNode* node) {
  if (!node) {
    ErrorLog::suspend(kSource, 0, "node");
    return;
  }
  // This has to come before push_back, or the node would enclose itself.
  node->setEnclosing(top());
  mNodes.push_back(node);
  GrammarState::get().trace() << "controlStack::push(" << node->className() << ")\n";
}

StmtNode* ControlStack::pop() {
  if (mNodes.empty()) {
    ErrorLog::suspend(kSource, 0, "size() > 0");
    return nullptr;
  }
  StmtNode* node = mNodes.back();
  GrammarState::get().trace() << "controlStack::pop (" << (node ? node->className() : "NULL") << ")\n";
  mNodes.pop_back();
  return node;
}

StmtNode* ControlStack::popTo(const StmtNode* node) {
  // Searching first keeps an absent node from emptying the stack. With P, IF and FOR open,
  // popTo(P) removes all three and returns P.
  if (std::find(mNodes.begin(), mNodes.end(), node) == mNodes.end()) return pop();
  StmtNode* popped = nullptr;
  while (!mNodes.empty() && popped != node) popped = pop();
  return popped;
}

StmtNode* ControlStack::top() const { return mNodes.empty() ? nullptr : mNodes.back(); }

BodyNode* ControlStack::currentBody() const {
  BodyNode* body = mNodes.empty() ? nullptr : mNodes.back()->getBody();
  if (!body) ErrorLog::suspend(kSource, 0, "body");
  return body;
}

StmtNode* ControlStack::find(const char* text) const {
  if (!text) return nullptr;
  for (auto node = mNodes.rbegin(); node != mNodes.rend(); ++node) {
    if ((*node)->textEquals(text)) return *node;
  }
  return nullptr;
}
