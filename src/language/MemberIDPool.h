#ifndef QV_LANGUAGE_MEMBERIDPOOL_H
#define QV_LANGUAGE_MEMBERIDPOOL_H

// The member IDs of one class, counted per category (0 fields and
// variables, 1 procedures, 2 everything else): the first ID that belongs to
// the class and the next one to hand out.
class MemberIDPool {
public:
  static constexpr int kCategories = 3;

  int getFirst(int category) const;
  int getNext(int category) const;
  void reset(int category, int value);
  void setNext(int category, int value);
  int allocate(int category);

private:
  bool valid(int category) const;

  int mFirst[kCategories] = {};
  int mNext[kCategories] = {};
};

#endif
