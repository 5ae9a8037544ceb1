#ifndef QV_WIRING_KINTPOINTLIST_H
#define QV_WIRING_KINTPOINTLIST_H

#include "template/Kintrovash.h"

// A second handle to an entry, through which the readers of attach-point
// sets and grids take their named points ("center").
class KintPointList : public Kintrovash::List {
public:
  explicit KintPointList(const Kintrovash::List& other) : Kintrovash::List(other.head()) {}
  ~KintPointList() override = default;
};

#endif
