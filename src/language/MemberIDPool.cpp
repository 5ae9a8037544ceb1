/*
 * Hands out member IDs from separate counters per category, each operation checking its category
 * before it touches an array.
 */
#include "language/MemberIDPool.h"

#include "util/Assert.h"

bool MemberIDPool::valid(int cat) const {
  bool inRange = 0 <= cat && cat < kCategories;
  if (!inRange) ErrorLog::suspend(__FILE__, __LINE__, "0 <= cat && cat < hbound(IDs)");
  return inRange;
}

// 0 is also the first ID of a fresh pool, so the answer alone does not reveal a rejected category.
int MemberIDPool::getFirst(int category) const { return valid(category) ? mFirst[category] : 0; }

int MemberIDPool::getNext(int category) const { return valid(category) ? mNext[category] : 0; }

void MemberIDPool::reset(int category, int value) {
  if (!valid(category)) return;
  mFirst[category] = value;
  mNext[category] = value;
}

void MemberIDPool::setNext(int category, int value) {
  // First stays as it is; reset is the call that moves both.
  if (valid(category)) mNext[category] = value;
}

int MemberIDPool::allocate(int category) { return valid(category) ? mNext[category]++ : 0; }

// With the base's next field ID at 4, first and next both become 4 and the first field allocated
// here gets 4. The counters of kOtherCategory are left alone.
void MemberIDPool::startAfter(const MemberIDPool& base) {
  reset(kFieldCategory, base.getNext(kFieldCategory));
  reset(kProcedureCategory, base.getNext(kProcedureCategory));
}
