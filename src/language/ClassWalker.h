#ifndef QV_LANGUAGE_CLASSWALKER_H
#define QV_LANGUAGE_CLASSWALKER_H

#include <string>

class ClassSymbol;

// The visitor of the class walk (ClassSymbol::walk). The walk asks visit
// before it enters a class and act after the class and everything under it
// were walked. The kind says how the class was reached: the root, as a base
// class, as the type of a member, as a procedure's result type or as a
// parameter's type. The three strings say where the walk is, so that a
// failed walk can be reported: the class being expanded, the member
// through which the next class was reached ("<base>" for the base class)
// and the class at which the walk was refused.
class ClassWalker {
public:
  static constexpr int kEnter = 0;
  static constexpr int kSkip = 1;  // already handled; counts as success
  static constexpr int kRefuse = 2;

  ClassWalker() = default;
  virtual ~ClassWalker();
  ClassWalker(const ClassWalker&) = delete;
  ClassWalker& operator=(const ClassWalker&) = delete;

  virtual int visit(ClassSymbol* symbol, int kind, bool isPublic) = 0;
  // kRefuse fails the walk; the base accepts.
  virtual int act(ClassSymbol* symbol, int kind, bool isPublic);

  std::string mClass;
  std::string mMember;
  std::string mOffender;
};

#endif
