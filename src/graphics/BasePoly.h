#ifndef QV_GRAPHICS_BASEPOLY_H
#define QV_GRAPHICS_BASEPOLY_H

namespace graphics {

// A face of a model: the indices of its corners in the model's vertex array,
// in order around the face.
class BasePoly {
public:
  virtual ~BasePoly() = default;
  virtual int getNumIndices() const = 0;
  // The vertex index at a position 0 to getNumIndices() - 1.
  virtual int getIndex(int position) const = 0;

protected:
  // The index at the position of a face's index list; -1 (an index no vertex
  // array has) for a position outside it.
  static int indexAt(const int* indices, int count, int position);
};

}  // namespace graphics

#endif
