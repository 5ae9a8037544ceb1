#ifndef QV_GUI_LISTBOXITER_H
#define QV_GUI_LISTBOXITER_H

// A position in a list box for its searches: -1 lies before the first
// item and the item count after the last. Positions of different lists
// cannot be compared or assigned (std::domain_error).
class ListBox;

class ListBoxIter {
public:
  ListBoxIter(const ListBox* list, int index) : mList(list), mIndex(index) {}
  ListBoxIter(const ListBoxIter&) = default;

  ListBoxIter& operator=(const ListBoxIter& other);
  bool operator==(const ListBoxIter& other) const;
  bool operator!=(const ListBoxIter& other) const { return !(*this == other); }
  ListBoxIter& operator++() {
    ++mIndex;
    return *this;
  }
  ListBoxIter& operator--() {
    --mIndex;
    return *this;
  }
  int index() const { return mIndex; }

private:
  const ListBox* mList;
  int mIndex;
};

#endif
