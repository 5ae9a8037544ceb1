#ifndef QV_WIRING_GRIDITERATOR_H
#define QV_WIRING_GRIDITERATOR_H

// A visitor of the cells an attach-point set covers when it is put on a
// grid at a point (the footprint walk of APGrid).
class GridIterator {
public:
  GridIterator() = default;
  GridIterator(const GridIterator&) = default;
  GridIterator& operator=(const GridIterator&) = default;
  virtual ~GridIterator() = default;

  // A footprint cell inside the cell array: its value and its mask.
  virtual void visitCell(int& value, bool& mask) = 0;
  // A footprint cell outside the cell array.
  virtual void visitOutside() = 0;
  // True stops the walk.
  virtual bool isDone() const = 0;
};

// Marks the footprint for showing.
class GridMask : public GridIterator {
public:
  void visitCell(int&, bool& mask) override { mask = true; }
  void visitOutside() override {}
  bool isDone() const override { return false; }
};

// Every footprint cell inside the array and free.
class GridValidator : public GridIterator {
public:
  void visitCell(int& value, bool&) override {
    if (value != 0) mOk = false;
  }
  void visitOutside() override { mOk = false; }
  bool isDone() const override { return !mOk; }
  bool isOk() const { return mOk; }

private:
  bool mOk = true;
};

// Why a footprint does not fit: a cell another component covers, or a
// cell that is no free attach point (none, or off the cell array).
class GridRefusal : public GridIterator {
public:
  void visitCell(int& value, bool&) override {
    if (value > 0) mTaken = true;
    if (value < 0) mOff = true;
  }
  void visitOutside() override { mOff = true; }
  bool isDone() const override { return false; }
  bool isTaken() const { return mTaken; }
  bool isOff() const { return mOff; }

private:
  bool mTaken = false;
  bool mOff = false;
};

// Covers the free footprint cells with a grid component ID.
class GridRasterizer : public GridIterator {
public:
  explicit GridRasterizer(int id) : mId(id) {}
  void visitCell(int& value, bool&) override {
    if (value == 0) value = mId;
  }
  void visitOutside() override {}
  bool isDone() const override { return false; }

private:
  int mId;
};

// Makes the cells of an attach-point set free attach points.
class GridInitializer : public GridIterator {
public:
  void visitCell(int& value, bool&) override { value = 0; }
  void visitOutside() override {}
  bool isDone() const override { return false; }
};

#endif
