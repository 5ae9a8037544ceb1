#ifndef QV_LANGUAGE_USERTYPE_H
#define QV_LANGUAGE_USERTYPE_H

#include "language/TypeInfo.h"

class ClassSymbol;

// The type of an ICE class: its type code is its class ID (1 or more).
class UserType : public TypeInfo {
public:
  UserType(std::string name, int classID, ClassSymbol* classSymbol)
      : TypeInfo(std::move(name)), mClassSymbol(classSymbol), mClassID(classID) {}
  ~UserType() override;

  int getVmType() const override { return mClassID; }
  bool isClass() const override { return true; }
  int getClassID() const { return mClassID; }
  ClassSymbol* getClassSymbol() const { return mClassSymbol; }
  void setClassSymbol(ClassSymbol* classSymbol) { mClassSymbol = classSymbol; }

private:
  ClassSymbol* mClassSymbol;
  int mClassID;
};

#endif
