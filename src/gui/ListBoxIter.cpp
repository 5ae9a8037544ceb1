/*
 * Both operators compare the list pointers first, so a mismatch throws before the index is copied
 * or a result returned.
 */
#include "gui/ListBoxIter.h"

#include <stdexcept>

ListBoxIter& ListBoxIter::operator=(const ListBoxIter& other) {
  if (mList != other.mList) throw std::domain_error("ListBoxIter::operator=()");
  mIndex = other.mIndex;
  return *this;
}

bool ListBoxIter::operator==(const ListBoxIter& other) const {
  if (mList != other.mList) throw std::domain_error("ListBoxIter::operator==()");
  return mIndex == other.mIndex;
}
