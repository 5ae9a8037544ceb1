#ifndef QV_LANGUAGE_TYPEINFO_H
#define QV_LANGUAGE_TYPEINFO_H

#include <string>

// An ICE type as the compiled-class files record it: its name, its base
// type (class types only) and its virtual-machine type code, the value the
// class files carry for fields, results and parameters.
class TypeInfo {
public:
  explicit TypeInfo(std::string name) : mName(std::move(name)) {}
  virtual ~TypeInfo();
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& getName() const { return mName; }
  virtual int getVmType() const = 0;
  TypeInfo* getParent() const { return mParent; }
  void setParent(TypeInfo* parent) { mParent = parent; }
  virtual bool isClass() const { return false; }

private:
  std::string mName;
  TypeInfo* mParent = nullptr;
};

// The built-in types and their virtual-machine type codes.
class IntegerType : public TypeInfo {
public:
  IntegerType() : TypeInfo("Integer") {}
  int getVmType() const override { return -1; }
};

class FloatType : public TypeInfo {
public:
  FloatType() : TypeInfo("Float") {}
  int getVmType() const override { return -2; }
};

class ArrayType : public TypeInfo {
public:
  ArrayType() : TypeInfo("Array") {}
  int getVmType() const override { return -3; }
};

class StringType : public TypeInfo {
public:
  StringType() : TypeInfo("String") {}
  int getVmType() const override { return -4; }
};

class HandlerType : public TypeInfo {
public:
  HandlerType() : TypeInfo("Handler") {}
  int getVmType() const override { return -5; }
};

class BooleanType : public TypeInfo {
public:
  BooleanType() : TypeInfo("Boolean") {}
  int getVmType() const override { return -8; }
};

class NullType : public TypeInfo {
public:
  NullType() : TypeInfo("Null") {}
  int getVmType() const override { return 0; }
};

#endif
