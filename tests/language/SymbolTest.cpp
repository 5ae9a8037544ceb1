/*
 * Checks the symbols of the compiler and the walks over the classes they refer to. The helpers
 * build small class graphs. A walker's visit() decides whether a class is entered, skipped or
 * refused, and its act() runs once the classes it uses are done. The last test follows such a walk
 * through to a written file and reads the class order back. Each test opens a CompilerScope before
 * it makes symbols or types.
 */
#include "CompilerTestSupport.h"

#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"
#include "language/ArraySymbol.h"
#include "language/BuiltInProc.h"
#include "language/ClassSymbol.h"
#include "language/ClassWalker.h"
#include "language/ConstSymbol.h"
#include "language/FloatConst.h"
#include "language/IntConst.h"
#include "language/FunctionNode.h"
#include "language/GeneralSymbolTable.h"
#include "language/InitBodyNode.h"
#include "language/InitProcNode.h"
#include "language/InitProcSymbol.h"
#include "language/InterfaceWalker.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

ClassSymbol* makeClass(const std::string& name, ClassSymbol* base = nullptr) {
  // The base is linked twice: its members become the parent scope for lookups, and its type
  // becomes the base type. The symbol comes first because the type needs a pointer to it.
  auto symbol = new ClassSymbol(name, base ? base->getMembers() : nullptr);
  symbol->setType(TypeList::getInstance()->getUserType(name, base ? base->getType() : nullptr, symbol));
  return symbol;
}

VarSymbol* addField(ClassSymbol* owner, const std::string& name, TypeInfo* type, bool isPublic = true) {
  auto field = new VarSymbol(name, type, 0);
  field->setPublic(isPublic);
  owner->getMembers()->add(field);
  return field;
}

// Records the classes it enters and refuses the ones it is told to.
class RecordingWalker : public ClassWalker {
public:
  int visit(ClassSymbol* symbol, int kind, bool) override {
    // Logged before any decision, so mVisits also shows the classes that are then skipped or
    // refused.
    mVisits.push_back(symbol->getName() + "/" + std::to_string(kind));
    if (symbol->getName() == mRefuse) return kRefuse;
    // A class seen before is skipped; without this, classes that refer to each other would keep
    // the walk going round.
    for (const std::string& seen : mEntered) {
      if (seen == symbol->getName()) return kSkip;
    }
    mEntered.push_back(symbol->getName());
    return kEnter;
  }
  int act(ClassSymbol* symbol, int, bool) override {
    mActed.push_back(symbol->getName());
    return kEnter;
  }
  std::string mRefuse;
  std::vector<std::string> mVisits, mEntered, mActed;
};

// The class names of the CL chunks of a compiled-class file, in order.
class ClassLister : public ChuffChunkReader {
public:
  explicit ClassLister(ChuffReader& reader) : ChuffChunkReader(reader, "CL") {}
  void* readChunk(const ChuffChunkHeader&, void*, uint32_t length, ChuffIStream& body) override {
    std::string bytes;
    body.readBytes(bytes, length);
    // The class name starts 14 bytes into the chunk. The whole body is read first, and substr()
    // would throw on a shorter one.
    mNames.push_back(bytes.substr(14));
    return nullptr;
  }
  std::vector<std::string> mNames;
};

}  // namespace

TEST(BuiltInProc, EachLetterIsOneParameterNamedByItsPlace) {
  qvtest::CompilerScope scope;
  // Each letter gives a type, and the name is that letter plus A, B, C by position: "sii" becomes
  // sA, iB and iC.
  BuiltInProc* mid = new BuiltInProc("MID", TypeList::getString(), "sii", 7);
  EXPECT_EQ(mid->getID(), 7);
  EXPECT_EQ(mid->getToken(), 0);
  EXPECT_FALSE(mid->isUserProc());
  ASSERT_EQ(mid->getParamCount(), 3u);
  std::vector<std::string> names;
  for (auto p = mid->beginParams(); p != mid->endParams(); ++p) names.push_back((*p)->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"sA", "iB", "iC"}));
  EXPECT_EQ(mid->getParams()[0]->getType(), TypeList::getString());
  EXPECT_EQ(mid->getParams()[2]->getType(), TypeList::getInteger());
  EXPECT_EQ((*mid->rbeginParams())->getName(), "iC");

  EXPECT_EQ(BuiltInProc("_floatExpFloat", TypeList::getFloat(), "", 20).getParamCount(), 0u);
  EXPECT_EQ(BuiltInProc("F", nullptr, "fh", 1).getParams()[1]->getType(), TypeList::getHandler());

  qvtest::AssertRecorder asserts;
  // The unknown letter x trips the assertion and adds no parameter, while the s before it still
  // counts.
  BuiltInProc odd("ODD", nullptr, "sx", 2);
  EXPECT_TRUE(asserts.fired("invalid arg char passed in to BuiltInProc"));
  EXPECT_EQ(odd.getParamCount(), 1u);
}

TEST(ProcSymbol, TheBodyNodeFollowsTheResultTypeAndTheExactNameInit) {
  qvtest::CompilerScope scope;
  UserProcSymbol function("init", TypeList::getInteger(), 5, nullptr);
  UserProcSymbol sub("Init", nullptr, 4, nullptr);
  InitProcSymbol init;
  EXPECT_NE(dynamic_cast<FunctionNode*>(function.getBody()), nullptr);
  EXPECT_EQ(dynamic_cast<InitProcNode*>(sub.getBody()), nullptr);
  EXPECT_EQ(dynamic_cast<InitBodyNode*>(sub.getBody()->getBody()), nullptr);
  ASSERT_NE(init.getInitNode(), nullptr);
  EXPECT_NE(dynamic_cast<InitBodyNode*>(init.getInitNode()->getBody()), nullptr);
  EXPECT_TRUE(init.isInit());
  EXPECT_FALSE(sub.isInit());
  EXPECT_EQ(init.getName(), "init");
  EXPECT_EQ(init.getToken(), 4);
  EXPECT_EQ(init.getCategory(), kProcedureCategory);
  EXPECT_EQ(init.getBody()->getProcSymbol(), &init);
}

TEST(UserProcSymbol, TheScopesVariablesAreItsParametersButALeadingThis) {
  qvtest::CompilerScope scope;
  auto locals = new GeneralSymbolTable;
  locals->add(new VarSymbol("THIS", nullptr, 0));
  locals->add(new VarSymbol("speed", TypeList::getFloat(), 6));
  locals->add(new ConstSymbol("limit", new IntConst(7), 0));
  locals->add(new ArraySymbol("marks", TypeList::getInteger(), 6));
  // THIS comes first and is skipped in any case, and the constant is no variable. That leaves
  // speed and marks, because an array counts as a variable.
  UserProcSymbol procedure("Go", nullptr, 4, locals);
  ASSERT_EQ(procedure.getParamCount(), 2u);
  EXPECT_EQ(procedure.getParams()[0]->getName(), "speed");
  EXPECT_EQ(procedure.getParams()[1]->getName(), "marks");
  EXPECT_EQ(procedure.getScope(), locals);

  auto later = new GeneralSymbolTable;
  later->add(new VarSymbol("first", TypeList::getFloat(), 6));
  // Here "this" is not the first symbol, so it counts as a parameter like any other.
  later->add(new VarSymbol("this", nullptr, 0));
  EXPECT_EQ(UserProcSymbol("Stop", nullptr, 4, later).getParamCount(), 2u);
}

TEST(Symbol, NamesAndTexts) {
  qvtest::CompilerScope scope;
  VarSymbol speed("Speed", TypeList::getFloat(), 8);
  EXPECT_TRUE(speed.nameEquals("SPEED"));
  EXPECT_TRUE(speed.nameEquals("speed"));
  // One name is a prefix of the other in both of these checks, so the comparison has to cover the
  // lengths too.
  EXPECT_FALSE(speed.nameEquals("Speed2"));
  EXPECT_FALSE(speed.nameEquals("Spee"));

  VarSymbol count("count", TypeList::getInteger(), 8);
  // IDs are printed in hexadecimal: 26 is 0x1a.
  count.setID(26);
  EXPECT_EQ(count.toString(), "count (0x1a)");
  EXPECT_EQ(count.getCategory(), kFieldCategory);
  EXPECT_TRUE(count.isPublic());
  EXPECT_FALSE(count.isReferenced());

  ConstSymbol limit("limit", new FloatConst(0.5f), 0);
  EXPECT_EQ(limit.getType(), TypeList::getFloat());
  EXPECT_EQ(limit.getCategory(), kOtherCategory);

  ClassSymbol* tank = makeClass("Tank");
  // Classes are numbered from 1 in the order they are made. Tank is 1, the 25 fillers take 2 to
  // 26, and Last becomes 27, printed as 0x1b.
  for (int i = 0; i < 25; ++i) makeClass("C" + std::to_string(i));
  ClassSymbol* last = makeClass("Last");
  EXPECT_EQ(tank->toString(), "Tank (0x1)");
  EXPECT_EQ(last->toString(), "Last (0x1b)");

  qvtest::AssertRecorder asserts;
  ClassSymbol untyped("Loose", nullptr);
  untyped.setID(3);
  // Without a type the assertion fires, and the text falls back on the symbol's own ID.
  EXPECT_EQ(untyped.toString(), "Loose (0x3)");
  EXPECT_TRUE(asserts.fired("type"));
}

TEST(ClassSymbol, MembersScopeInheritsAndTheFlagsStartAsAClassOfThisCompilation) {
  qvtest::CompilerScope scope;
  ClassSymbol* vehicle = makeClass("Vehicle");
  ClassSymbol* tank = makeClass("Tank", vehicle);
  // Added after Tank was made and still found through it: the subclass looks into its base's table
  // instead of holding a copy.
  addField(vehicle, "speed", TypeList::getFloat());
  EXPECT_NE(tank->getMembers()->find("SPEED", true), nullptr);
  EXPECT_EQ(tank->getParent(), vehicle);
  EXPECT_EQ(vehicle->getParent(), nullptr);
  tank->setParent(vehicle);  // a class has no parent symbol of its own
  EXPECT_NE(tank->getInitProc(), nullptr);
  EXPECT_TRUE(tank->isDefinition());
  EXPECT_FALSE(tank->isPublicClass() || tank->isUsedAsBase() || tank->isInInterface() || tank->isWritten());
  tank->setClosed(true);
  EXPECT_TRUE(tank->getMembers()->isClosed());

  qvtest::AssertRecorder asserts;
  // A class symbol without a members table. Asking for the members trips an assertion, but closing
  // it and walking it must both cope with the null, and the walk still acts on the class itself.
  ClassSymbol frame("Tank.Go", 0, nullptr);
  EXPECT_TRUE(asserts.fired("members"));
  EXPECT_EQ(frame.getMembers(), nullptr);
  frame.setClosed(true);
  RecordingWalker walker;
  frame.setType(TypeList::getInstance()->getUserType("Tank.Go", nullptr, &frame));
  EXPECT_TRUE(frame.walk(walker, 0, true));
  EXPECT_EQ(walker.mActed, (std::vector<std::string>{"Tank.Go"}));
}

TEST(ClassWalk, ARefusedBaseNamesTheRootTheBaseMemberAndTheBase) {
  qvtest::CompilerScope scope;
  ClassSymbol* vehicle = makeClass("Vehicle");
  ClassSymbol* tank = makeClass("Tank", vehicle);
  RecordingWalker walker;
  walker.mRefuse = "Vehicle";
  // The refusal ends the walk with false and leaves its place in the walker: the class the walk
  // was in, the member that led on, and the class refused. A base has no member name, so "<base>"
  // takes its place.
  EXPECT_FALSE(tank->walk(walker, 0, true));
  EXPECT_EQ(walker.mClass, "Tank");
  EXPECT_EQ(walker.mMember, "<base>");
  EXPECT_EQ(walker.mOffender, "Vehicle");
}

TEST(ClassWalk, EveryClassReachedIsEnteredOnceAndActedOnAfterWhatItUses) {
  qvtest::CompilerScope scope;
  ClassSymbol* part = makeClass("Part");
  ClassSymbol* vehicle = makeClass("Vehicle");
  ClassSymbol* tank = makeClass("Tank", vehicle);
  addField(tank, "front", part->getType());
  addField(tank, "back", part->getType());
  // The parameters get a scope of their own below the class's members, as a method's locals would.
  GeneralSymbolTable* params = tank->getMembers()->newScope();
  params->add(new VarSymbol("other", vehicle->getType(), 6));
  tank->getMembers()->add(new UserProcSymbol("Pair", part->getType(), 5, params));
  auto list = new ArraySymbol("spares", part->getType(), 8);
  tank->getMembers()->add(list);

  RecordingWalker walker;
  // Left over from an imagined earlier walk; a successful walk must clear it.
  walker.mClass = "stale";
  EXPECT_TRUE(tank->walk(walker, 0, true));
  // The number is the way a class was reached: 0 as the root, 1 as a base, 2 through a field or
  // the elements of an array, 3 as a result type and 4 as a parameter type. Part is visited four
  // times but entered once, and Tank is acted on last, after the classes it uses.
  EXPECT_EQ(walker.mVisits, (std::vector<std::string>{"Tank/0", "Vehicle/1", "Part/2", "Part/2", "Part/3",
                                                      "Vehicle/4", "Part/2"}));
  EXPECT_EQ(walker.mActed, (std::vector<std::string>{"Vehicle", "Part", "Tank"}));
  EXPECT_EQ(walker.mClass, "");
  EXPECT_EQ(walker.mMember, "");
}

TEST(InterfaceWalker, PublicMembersMayOnlyLeadToPublicClasses) {
  qvtest::CompilerScope scope;
  ClassSymbol* hidden = makeClass("Hidden");
  ClassSymbol* shown = makeClass("Shown");
  shown->setPublicClass(true);
  ClassSymbol* vehicle = makeClass("Vehicle");  // a base is accepted as it is
  ClassSymbol* tank = makeClass("Tank", vehicle);
  tank->setPublicClass(true);
  // The walk doesn't follow a private member, so the class behind it may stay hidden and is not
  // marked as part of the interface.
  addField(tank, "secret", hidden->getType(), false);
  addField(tank, "shown", shown->getType());
  InterfaceWalker accepting;
  EXPECT_TRUE(tank->walk(accepting, 0, true));
  EXPECT_TRUE(tank->isInInterface() && vehicle->isInInterface() && shown->isInInterface());
  EXPECT_FALSE(hidden->isInInterface());

  ClassSymbol* sensor = makeClass("Sensor");
  sensor->setPublicClass(true);
  // The same type in a public field, the default of addField(), makes the walk fail.
  addField(sensor, "target", hidden->getType());
  InterfaceWalker refusing;
  EXPECT_FALSE(sensor->walk(refusing, 0, true));
  EXPECT_EQ(refusing.mClass, "Sensor");
  EXPECT_EQ(refusing.mMember, "target");
  EXPECT_EQ(refusing.mOffender, "Hidden");
}

TEST(ClassSymbol, TheWriterWalkWritesWhatAClassDependsOnFirstAndEachClassOnce) {
  qvtest::CompilerScope scope;
  ClassSymbol* a = makeClass("A");
  ClassSymbol* c = makeClass("C");
  ClassSymbol* b = makeClass("B", a);
  addField(b, "partner", c->getType());
  // B and C refer to each other. Starting at B, the base A is written first, then C, whose field
  // leads back to B; B is already entered and is skipped, so C is written before B.
  addField(c, "back", b->getType());

  std::ostringstream bytes;
  {
    // The writer lives in its own block and is closed before its bytes are read back.
    OutVMF file;
    file.attachStream(bytes);
    file.defineChunkHeader();
    ASSERT_TRUE(file.writeHeaderLine());
    ASSERT_TRUE(b->writeClasses(file));
    ASSERT_TRUE(c->writeClasses(file));  // already written: nothing more
    ASSERT_TRUE(file.close());
  }
  std::istringstream in(bytes.str());
  ChuffReader reader;
  ClassLister lister(reader);
  // The expected file type and versions are passed in, so opening also checks the header line
  // written above.
  ASSERT_TRUE(reader.openFile(in, kVmfFileType, kVmfMajorVersion, kVmfMinorVersion));
  ASSERT_TRUE(reader.readAll());
  EXPECT_EQ(lister.mNames, (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_TRUE(a->isWritten() && b->isWritten() && c->isWritten());
}
