/*
 * Ties a class's name, type and member table together and takes the class through code generation
 * and VMF output. The walk goes through the base class, then the members, and lets the walker act
 * on the class last, which puts dependencies before the classes that need them. writeClasses runs
 * that walk with a WriterWalker, while writeClass writes a single record with its members. The
 * base class is found through the UserType, so the type must be set before walking or writing.
 */
#include "language/ClassSymbol.h"

#include "assets/ChuffChunkHeader.h"
#include "assets/VmfClassWriters.h"
#include "language/ClassWalker.h"
#include "language/GeneralSymbolTable.h"
#include "language/InitProcSymbol.h"
#include "language/UserType.h"
#include "language/WriterWalker.h"
#include "language/parser/GrammarState.h"
#include "util/Assert.h"

#include <sstream>

namespace {

constexpr int kRootKind = 0;
constexpr int kBaseKind = 1;
constexpr int kMemberKind = 2;
const char kBaseMember[] = "<base>";

}  // namespace

ClassSymbol::ClassSymbol(std::string name, SymbolTable* outer) : Symbol(std::move(name), nullptr, 0), mMembers(nullptr) {
  mMembers = outer ? outer->newScope() : new GeneralSymbolTable;
  makeInitProc();
}

ClassSymbol::ClassSymbol(std::string name, int, GeneralSymbolTable* members)
    : Symbol(std::move(name), nullptr, 0), mMembers(members) {
  QV_ASSERT(members);
  makeInitProc();
}

ClassSymbol::~ClassSymbol() = default;

void ClassSymbol::makeInitProc() { mInitProc = new InitProcSymbol; }

// The ID is printed in hexadecimal, so class ID 26 shows as 0x1a. Without a UserType there is no
// ID, and the plain symbol text is used.
std::string ClassSymbol::toString() const {
  auto type = dynamic_cast<const UserType*>(getType());
  QV_ASSERT(type);
  if (!type) return Symbol::toString();
  std::ostringstream text;
  text << getName() << " (0x" << std::hex << type->getClassID() << ")";
  return text.str();
}

void ClassSymbol::dump(int level) {
  IndentScope scope;
  dumpStream.getStream() << scope.entryIndent() << "class " << getName() << std::endl;
  if (mMembers) mMembers->dump(level + 1);
}

void ClassSymbol::setParent(Symbol*) {}

Symbol* ClassSymbol::getParent() const { return getBaseClass(); }

ClassSymbol* ClassSymbol::getBaseClass() const {
  TypeInfo* base = getType() ? getType()->getParent() : nullptr;
  auto baseType = dynamic_cast<UserType*>(base);
  return baseType ? baseType->getClassSymbol() : nullptr;
}

void ClassSymbol::gen(CodeStream& code) {
  // A class that is not defined here generates nothing.
  if (mDefinition && mMembers) mMembers->gen(code);
}

bool ClassSymbol::walk(ClassWalker& walker, int kind, bool isPublic) {
  // Only the root call clears the position; nested walks need the names of the class and member
  // that led to them.
  if (kind == kRootKind) {
    walker.mClass.clear();
    walker.mMember.clear();
  }
  switch (walker.visit(this, kind, isPublic)) {
    case ClassWalker::kEnter:
      break;
    case ClassWalker::kSkip:
      // Skipping counts as success, but leaves out the base class, the members and the act step.
      return true;
    default:
      // On a refusal, mClass and mMember still name the place that led here. If member x of class
      // B uses a refused class A, the offender is A, the class B and the member x.
      walker.mOffender = getName();
      return false;
  }

  std::string outerClass = walker.mClass;
  std::string outerMember = walker.mMember;
  walker.mClass = getName();
  if (ClassSymbol* base = getBaseClass()) {
    walker.mMember = kBaseMember;
    // The early return skips the restoring of the names below, which keeps the failing position
    // for the caller.
    if (!base->walk(walker, kBaseKind, true)) return false;
  }
  if (mMembers) {
    for (Symbol* member : *mMembers) {
      walker.mMember = member->getName();
      if (!member->walk(walker, kMemberKind, member->isPublic())) return false;
    }
  }
  // Restored before acting, so the walker again sees where this class was used and the outer walk
  // continues with its own names.
  walker.mClass = outerClass;
  walker.mMember = outerMember;
  return walker.act(this, kind, isPublic) != ClassWalker::kRefuse;
}

bool ClassSymbol::writeVMF(ChuffChunkWriter&, bool) { return true; }

bool ClassSymbol::writeClass(Chuff& output) {
  UserType* type = dynamic_cast<UserType*>(getType());
  if (!type) {
    ErrorLog::suspend("ClassSymbol", __LINE__, "type");
    return false;
  }

  VmfClassRecord record;
  record.mClassID = vmfWord(type->getClassID());
  if (auto parent = dynamic_cast<const UserType*>(type->getParent())) record.mParentClassID = vmfWord(parent->getClassID());
  // Without a member table the ID pairs keep the record's defaults.
  if (mMembers) {
    const MemberIDPool& ids = mMembers->getIDPool();
    record.mFieldIDs = {vmfWord(ids.getFirst(kFieldCategory)), vmfWord(ids.getNext(kFieldCategory))};
    record.mMethodIDs = {vmfWord(ids.getFirst(kProcedureCategory)), vmfWord(ids.getNext(kProcedureCategory))};
  }
  record.mUsedAsBase = mUsedAsBase;
  record.mDefinition = mDefinition;
  record.mInterface = mInInterface;
  record.mName = getName();

  ClassDef chunk(output, record);
  // The class record has to be written first because the members go into this chunk.
  if (!chunk.writeChunk(ChuffChunkHeader())) return false;
  if (!mMembers) return true;
  GrammarState::get().trace() << "Writing class " << getName() << " to VMF\n";
  return mMembers->writeMembers(chunk, mDefinition);
}

bool ClassSymbol::writeClasses(Chuff& output) {
  WriterWalker writer(output);
  return walk(writer, kRootKind, true);
}

void ClassSymbol::setClosed(bool closed) {
  if (mMembers) mMembers->setClosed(closed);
}
