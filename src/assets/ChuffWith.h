#ifndef QV_ASSETS_CHUFFWITH_H
#define QV_ASSETS_CHUFFWITH_H

#include "assets/Chuff.h"

#include <memory>

// A file object that owns a header format of class F.
template <class F>
class ChuffWith : public Chuff {
public:
  // A file to be written, with a new, empty format.
  ChuffWith() : ChuffWith(std::make_unique<F>(), nullptr) {}
  ChuffWith(std::unique_ptr<F> format, std::unique_ptr<ChuffIO> io)
      : Chuff(format.get(), std::move(io)), mOwnedFormat(std::move(format)) {}
  ~ChuffWith() override {
    forgetFormat();
    mOwnedFormat.reset();
  }

  F& headerFormat() { return *mOwnedFormat; }

private:
  std::unique_ptr<F> mOwnedFormat;
};

#endif
