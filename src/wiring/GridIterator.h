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
