#ifndef QV_ASSETS_CHUFFOBJ_H
#define QV_ASSETS_CHUFFOBJ_H

// Base of the objects that chunk readers return and that receive the
// records of child chunks.
class ChuffObj {
public:
  ChuffObj() = default;
  ChuffObj(const ChuffObj&) = default;
  ChuffObj& operator=(const ChuffObj&) = default;
  virtual ~ChuffObj() = default;
};

#endif
