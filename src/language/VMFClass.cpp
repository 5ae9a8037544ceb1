#include "language/VMFClass.h"

#include "language/ArraySymbol.h"
#include "language/ClassSymbol.h"
#include "language/ClassSymbolTable.h"
#include "language/GeneralSymbolTable.h"
#include "language/InitProcSymbol.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VMFClasses.h"
#include "language/VarSymbol.h"
#include "util/ErrorLog.h"

namespace {

constexpr int kArrayTypeCode = -3;
// The tokens the lexer gives identifiers bound to cached members.
constexpr int kSubToken = 4;
constexpr int kFuncToken = 5;
constexpr int kParmToken = 6;
constexpr int kVarToken = 8;
// Base classes and member types are made first, recursively; a file whose
// classes nest deeper than this is not taken.
constexpr int kMaxNesting = 256;

// Counts the nesting of makeType for as long as it runs.
struct NestingDepth {
  NestingDepth() { ++sDepth; }
  ~NestingDepth() { --sDepth; }
  bool tooDeep() const { return sDepth > kMaxNesting; }
  static int sDepth;
};
int NestingDepth::sDepth = 0;

}  // namespace

VMFClass::~VMFClass() = default;

void VMFClass::addField(int index, const std::string& name, const VMFField& field) {
  mFields[index] = Named<VMFField>{name, field};
}

VMFMethod& VMFClass::setMethod(int id, const std::string& name, const VMFMethod& method) {
  Named<VMFMethod>& entry = mMethods[id];
  entry = Named<VMFMethod>{name, method};
  return entry.mValue;
}

void VMFClass::setIDEnds(int fieldIDEnd, int methodIDEnd) {
  mFieldIDEnd = fieldIDEnd;
  mMethodIDEnd = methodIDEnd;
}

TypeInfo* VMFClass::makeType(TypeList& types, ClassSymbolTable& table) {
  auto known = [&]() -> TypeInfo* {
    TypeInfo* type = types.find(mName);
    if (type && !type->isClass()) {
      // Only a damaged or made-up class file names its class like a built-in
      // type; it is refused like any other bad file, not ended on.
      ErrorLog::printError("CORRUPTED ASSET?: class %s is named like a built-in type\n", mName.c_str());
      return nullptr;
    }
    return type;
  };
  if (types.find(mName)) return known();
  NestingDepth depth;
  if (depth.tooDeep()) {
    ErrorLog::printError("CORRUPTED ASSET?: class %s nests more than %d classes deep\n", mName.c_str(), kMaxNesting);
    return nullptr;
  }

  TypeInfo* parentType = nullptr;
  if (mParent) {
    parentType = mParent->makeType(types, table);
    if (!parentType) return nullptr;
  }
  // Making the base class may have made this class already, through a
  // member of the base whose type it is.
  if (types.find(mName)) return known();

  auto parentClass = dynamic_cast<UserType*>(parentType);
  ClassSymbol* parentSymbol = parentClass ? parentClass->getClassSymbol() : nullptr;
  auto symbol = new ClassSymbol(mName, parentSymbol ? parentSymbol->getMembers() : nullptr);
  symbol->setDefinition(false);
  symbol->setClosed(true);
  symbol->setPublicClass(mIsPublic);
  TypeInfo* type = types.getUserType(mName, parentType, symbol);
  symbol->setType(type);
  table.add(symbol);
  GeneralSymbolTable* members = symbol->getMembers();

  for (const auto& [i, entry] : mFields) {
    const std::string& name = entry.mName;
    const VMFField& field = entry.mValue;
    if (name.empty() || !mClasses) continue;
    TypeInfo* fieldType = mClasses->getType(field.mTypeCode, field.mElementTypeCode, table);
    if (!fieldType) continue;
    VarSymbol* variable = field.mTypeCode == kArrayTypeCode ? new ArraySymbol(name, fieldType, kVarToken)
                                                             : new VarSymbol(name, fieldType, kVarToken);
    variable->setParent(symbol);
    members->add(variable);
    variable->setID(i);
  }

  for (const auto& [j, entry] : mMethods) {
    const std::string& name = entry.mName;
    const VMFMethod& method = entry.mValue;
    if (name.empty() || !mClasses) continue;
    TypeInfo* resultType = nullptr;
    if (method.getResultTypeCode() != 0) {
      resultType = mClasses->getType(method.getResultTypeCode(), method.getSecondTypeCode(), table);
      if (!resultType) continue;
    }
    GeneralSymbolTable* scope = members->newScope();
    bool typed = true;
    const NameTable<VMFField>& parameters = method.getParameters();
    for (int p = 0; p < parameters.size() && typed; ++p) {
      const VMFField& parameter = parameters.at(p);
      TypeInfo* parameterType = mClasses->getType(parameter.mTypeCode, parameter.mElementTypeCode, table);
      typed = parameterType != nullptr;
      if (typed) scope->add(new VarSymbol(parameters.getName(p), parameterType, kParmToken));
    }
    if (!typed) continue;
    // The class's Init is its own kind of symbol, so calls of it are told
    // apart from other calls as they are for classes of the source.
    UserProcSymbol* procedure = nullptr;
    if (!resultType && Symbol::namesEqual(name, "init")) {
      procedure = symbol->getInitProc();
      procedure->setScope(scope);
    } else {
      procedure = new UserProcSymbol(name, resultType, resultType ? kFuncToken : kSubToken, scope);
    }
    procedure->setParent(symbol);
    members->add(procedure);
    procedure->setID(j);
    scope->setOwner(procedure);
  }

  members->getIDPool().setNext(kFieldCategory, mFieldIDEnd);
  members->getIDPool().setNext(kProcedureCategory, mMethodIDEnd);
  return type;
}
