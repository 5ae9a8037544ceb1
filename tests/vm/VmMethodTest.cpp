/*
 * Checks the descriptions of script code: declared types, fields, methods and classes, mostly
 * through the text they print. Types are the base of it, since a field wraps a type, a method's
 * signature is built from its result and parameters, and a class collects fields under its own id.
 * Expected texts are matched to the character, odd spaces included. Where an id or an address
 * changes between runs, the text is built from the live value or compared in part.
 */
#include "support/LogCapture.h"
#include "util/RCPtr.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "vm/VmField.h"
#include "vm/VmMethod.h"
#include "vm/VmTypeSpec.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Needs an operator<< for the type; the tests compare what that operator writes.
template <typename T>
std::string text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

VmMethod method(const std::string& name, VmTypeSpec result, std::initializer_list<VmTypeSpec> params) {
  VmMethod m;
  m.setName(name);
  m.setType(result);
  int32_t id = 0;
  // Ids count up from 0 and the parameters share the name "p", so signatures built here differ by
  // method name, result and parameter types alone.
  for (const VmTypeSpec& p : params) m.addField(id++, "p", VmField(p));
  return m;
}

}  // namespace

TEST(VmTypeSpec, PrintsDeclaredTypes) {
  VmClass racer;
  racer.setName("Racer");
  struct Case {
    VmTypeSpec spec;
    // A class is printed by name when it is the type itself, but as an array's element it comes
    // out as an unknown type value with its id. An id without a registered class has a third form.
    std::string text;
  } cases[] = {
      {VmTypeSpec(VMINT), "integer"},
      {VmTypeSpec(VMBOOL), "boolean"},
      {VmTypeSpec(VMUNKNOWN), "SUB"},
      {VmTypeSpec(VMPOOLINDEX), "reference"},
      {VmTypeSpec(VMARRAY, VMINT), "array of integer"},
      {VmTypeSpec(VMARRAY, VmType(racer.getID())), "array of <<unknown type value " + std::to_string(racer.getID()) + ">>"},
      {VmTypeSpec(VmType(-9)), "<<unknown type value -9>>"},
      {VmTypeSpec(VmType(racer.getID())), "Racer"},
      {VmTypeSpec(VmType(32000)), "<<unknown class ID 32000>>"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.spec), c.text);

  // The element type counts for arrays alone; for other types it is ignored in comparisons.
  EXPECT_EQ(VmTypeSpec(VMINT, VMFLOAT), VmTypeSpec(VMINT, VMSTRING));
  EXPECT_NE(VmTypeSpec(VMARRAY, VMFLOAT), VmTypeSpec(VMARRAY, VMSTRING));
  EXPECT_EQ(VmType::getSymbolicName(VMHANDLER), "VMHANDLER");
  EXPECT_EQ(VmType::getSymbolicName(-12), "<<Unknown type -12>>");
}

TEST(VmField, PrintsItsValueType) {
  struct Case {
    VmType type;
    const char* text;
  } cases[] = {{VMINT, "VmField type is integer\n"}, {VMBOOL, "VmField type is integer\n"},
               {VMFLOAT, "VmField type is float \n"}, {VMARRAY, "VmField type is array \n"},
               {VMSTRING, "VmField type is string \n"}, {VMHANDLER, "VmField type is handler \n"},
               {VmType(4), ""}, {VMCLASS, ""}};
  for (const Case& c : cases) {
    std::ostringstream out;
    VmField(VmTypeSpec(c.type)).print(out);
    EXPECT_EQ(out.str(), c.text) << c.type.getTypeID();
  }
  VmField field;
  EXPECT_TRUE(field.isPublic());
  field.setPublic(false);
  EXPECT_FALSE(field.isPublic());
}

TEST(VmMethod, SignaturesCompareNamesWithoutCase) {
  const VmMethod a = method("GetSpeed", VmTypeSpec(VMFLOAT), {VmTypeSpec(VMFLOAT)});
  EXPECT_TRUE(VmMethod::sameSignature(a, method("getspeed", VmTypeSpec(VMFLOAT), {VmTypeSpec(VMFLOAT)})));
  // Apart from letter case everything has to agree: parameter types, result and the full name. An
  // array's element type is part of the parameter's type, as the last case shows.
  EXPECT_FALSE(VmMethod::sameSignature(a, method("getspeed", VmTypeSpec(VMFLOAT), {VmTypeSpec(VMINT)})));
  EXPECT_FALSE(VmMethod::sameSignature(a, method("getspeed", VmTypeSpec(VMINT), {VmTypeSpec(VMFLOAT)})));
  EXPECT_FALSE(VmMethod::sameSignature(a, method("getspeeds", VmTypeSpec(VMFLOAT), {VmTypeSpec(VMFLOAT)})));
  EXPECT_TRUE(VmMethod::differentSignature(a, method("GetSpeed", VmTypeSpec(VMFLOAT), {})));
  EXPECT_FALSE(VmMethod::sameSignature(method("m", VmTypeSpec(), {VmTypeSpec(VMARRAY, VMINT)}),
                                       method("m", VmTypeSpec(), {VmTypeSpec(VMARRAY, VMFLOAT)})));
}

TEST(VmMethod, PrintsAsOneLine) {
  RCPtr<VmCode> code(new VmCode("Vehicles/Racer.vmf"));
  // Takes the bare pointer, so code has to outlive the method. It does here, being declared first.
  VmMethod speed(VmCodeAddress(code.get(), 0x1A4));
  EXPECT_EQ(speed.getName(), "Unnamed");
  speed.setName("getSpeed");
  speed.setType(VmTypeSpec(VMINT));
  speed.addField(1, "gear", VmField(VmTypeSpec(VMFLOAT)));
  speed.addField(2, "table", VmField(VmTypeSpec(VMARRAY, VMINT)));
  // The offset is printed in hexadecimal without a prefix: 0x1A4 becomes 1a4.
  EXPECT_EQ(text(speed), "integer function getSpeed(float, array of integer): offset 1a4 in Vehicles/Racer.vmf");
  EXPECT_EQ(speed.getCodeAddress().getCode(), code.get());
  // A method names its code without holding it: the code's own classes hold
  // its methods, so a reference here would keep every code alive for ever.
  EXPECT_EQ(code->getRefCount(), 1);

  VmMethod copy(speed);
  EXPECT_EQ(code->getRefCount(), 1);
  EXPECT_EQ(copy.getCodeAddress().getCode(), code.get());
  EXPECT_EQ(copy.param_count(), 2);

  VmMethod sub;
  sub.setName("reset");
  // Without a type the method prints as SUB, and without code the offset is 0 and the name after
  // "in" stays empty.
  EXPECT_EQ(text(sub), "SUB reset(): offset 0 in ");
}

TEST(VmMethod, TracesParametersUnderItsLetter) {
  // The P in the filter lets the method traces through; with "e" alone, further down, the same
  // call logs nothing.
  qvtest::LogCapture log("eP");
  VmMethod m;
  m.setName("go");
  m.addField(3, "speed", VmField(VmTypeSpec(VMFLOAT)));
  // The getter traces too, so this call produces the second of the two lines and must come before
  // they are read.
  EXPECT_EQ(m.param_count(), 1);
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  // The method's address follows "at" and varies, so the start and the end of the line are checked
  // apart.
  EXPECT_EQ(lines[0].rfind("VmMethod(go at ", 0), 0u);
  EXPECT_NE(lines[0].find(")::addField(3, speed, float): now 1 params"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(")::param_count() returning 1"), std::string::npos) << lines[1];
  log.clear();
  ErrorLog::setFilter("e");
  m.param_count();
  EXPECT_TRUE(log.text().empty());
}

TEST(VmClass, HoldsAClassIDForItsLifetime) {
  VmClassID first;
  {
    VmClass a;
    first = a.getID();
    EXPECT_GT(first, 0);
    EXPECT_EQ(a.getName(), "Unknown class name");
    VmClass copy(a);
    // A copy registers under an id of its own; sharing one would leave two classes answering to
    // it.
    EXPECT_NE(copy.getID(), first);
    a.addField(2, "speed", VmField(VmTypeSpec(VMFLOAT)));
    // The id is the position, so a first field with id 2 makes the size 3, with 0 and 1 as gaps.
    // Names are found without regard to case.
    EXPECT_EQ(a.getFields().size(), 3);
    EXPECT_EQ(a.getFields().find("SPEED"), 2);
  }
  qvtest::LogCapture log("e");
  // The destructor gave the id up, so the lookup fails with a log line and null instead of
  // returning a dangling pointer.
  EXPECT_EQ(VmCodeManager::getInstance().checkClass(first), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"VmCodeManager::checkClass(" + std::to_string(first) + ") failed"});
}
