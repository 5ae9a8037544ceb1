#ifndef QV_LANGUAGE_MEMBERIDPOOL_H
#define QV_LANGUAGE_MEMBERIDPOOL_H

// The member-ID categories: IDs are counted separately for each.
constexpr int kFieldCategory = 0;      // fields, variables, arrays
constexpr int kProcedureCategory = 1;  // subs, functions, built-ins
constexpr int kOtherCategory = 2;      // classes, constants

// The member IDs of one scope, counted per category: the first ID that
// belongs to the class owning the scope and the next one to hand out.
// Every operation reports a category outside 0..2 through the assertion
// handler and then does nothing (reads answer 0).
class MemberIDPool {
public:
  static constexpr int kCategories = 3;

  int getFirst(int category) const;
  int getNext(int category) const;
  // first and next both become the value.
  void reset(int category, int value);
  void setNext(int category, int value);
  // Answers next, then counts it up.
  int allocate(int category);
  // The pool of a class with that base: fields and procedures start where
  // the base's stop.
  void startAfter(const MemberIDPool& base);

private:
  bool valid(int category) const;

  int mFirst[kCategories] = {};
  int mNext[kCategories] = {};
};

#endif
