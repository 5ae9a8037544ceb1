#ifndef QV_TEMPLATE_KINTROVASH_H
#define QV_TEMPLATE_KINTROVASH_H

// The one way the rest of the game reaches the template language: lists of
// named terms that code builds, prints, reads back and looks up, and runs
// of a template over a bound list. Nothing leaves it as an exception.

#include "util/Vector.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace kint {
struct Object;
}

class Kintrovash {
public:
  class List;

  // A counted reference to one value of the language; null stands for nil.
  class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(kint::Object* object);
    ObjectRef(const ObjectRef& other);
    ObjectRef& operator=(const ObjectRef& other);
    ~ObjectRef();
    kint::Object* get() const { return mObject; }
    bool operator==(const ObjectRef& other) const { return mObject == other.mObject; }
    bool operator!=(const ObjectRef& other) const { return mObject != other.mObject; }

  private:
    friend class List;
    kint::Object* mObject = nullptr;
  };

  // A term name, from a C string or a string. A null C string is no name.
  class Name {
  public:
    Name(const char* text) : mText(text) {}                 // NOLINT: both forms are names
    Name(const std::string& text) : mText(text.c_str()) {}  // NOLINT
    const char* get() const { return mText; }

  private:
    const char* mText;
  };

  // A text value; a null C string is the empty text.
  class Text {
  public:
    Text(const char* text) : mText(text != nullptr ? text : "") {}  // NOLINT
    Text(const std::string& text) : mText(text.c_str()) {}          // NOLINT
    const char* get() const { return mText; }

  private:
    const char* mText;
  };

  // Walks the top-level terms of one kind, in list order.
  class Iterator {
  public:
    bool operator==(const Iterator& other) const { return mCell == other.mCell; }
    bool operator!=(const Iterator& other) const { return mCell != other.mCell; }
    void next();

  protected:
    Iterator(kint::Object* cell, int kind);
    kint::Object* value() const;
    ObjectRef mCell;
    int mKind;
  };
  class StringIterator : public Iterator {
  public:
    explicit StringIterator(kint::Object* cell = nullptr);
    std::string getString() const;
  };
  class IntIterator : public Iterator {
  public:
    explicit IntIterator(kint::Object* cell = nullptr);
    int getInt() const;
  };
  class ListIterator : public Iterator {
  public:
    explicit ListIterator(kint::Object* cell = nullptr);
    List getList() const;
  };

  template <typename Vector>
  struct NamedVectorOf {
    const char* name;
    const Vector* vector;
  };
  // The argument of addNamedVector.
  using NamedVector = NamedVectorOf<math::Vector>;

  class List {
  public:
    List();
    // A read-only handle to an existing value.
    explicit List(const ObjectRef& head);
    // A second handle to the same cells, which takes over the append position.
    List(const List& other);
    List& operator=(const List& other);
    virtual ~List();

    void assign(const ObjectRef& head);
    const ObjectRef& head() const { return mHead; }
    bool empty() const { return mHead.get() == nullptr; }

    void addString(Name name, Text text);
    void addString(Text text);
    void addInt(Name name, int value);
    void addInt(int value);
    void addChar(Name name, char value);
    void addChar(char value);
    void addFloat(Name name, double value);
    void addFloat(double value);
    void addBool(Name name, bool value);
    void addBool(bool value);
    void addList(Name name, const List& list);
    void addList(const List& list);
    // A math::Vector (or any type with float members x, y and z): a sub-list
    // of the terms x, y and z.
    template <typename Vector>
    void addVector(Name name, const Vector& vector) {
      List parts;
      parts.addFloat("x", vector.x);
      parts.addFloat("y", vector.y);
      parts.addFloat("z", vector.z);
      addList(name, parts);
    }
    template <typename Vector>
    void addVector(const Vector& vector) {
      addVector(Name(nullptr), vector);
    }
    template <typename Vector>
    void addNamedVector(const NamedVectorOf<Vector>& named) {
      addVector(Name(named.name), *named.vector);
    }

    bool lookupString(Name name, std::string& text) const;
    bool lookupInt(Name name, int& value) const;
    bool lookupList(Name name, List& list) const;
    void getString(Name name, std::string& text) const;
    bool getInt(Name name, int& value) const;
    bool getInt(Name name, unsigned int& value) const;
    void getList(Name name, List& list) const;
    void getBool(Name name, bool& value) const;
    void getFloat(Name name, float& value) const;
    void getChar(Name name, char& value) const;
    template <typename Vector>
    void getVector(Name name, Vector& vector) const {
      List parts;
      getList(name, parts);
      parts.getFloat("x", vector.x);
      parts.getFloat("y", vector.y);
      parts.getFloat("z", vector.z);
    }

    StringIterator beginStrings() const;
    StringIterator endStrings() const { return StringIterator(); }
    IntIterator beginInts() const;
    IntIterator endInts() const { return IntIterator(); }
    ListIterator beginLists() const;
    ListIterator endLists() const { return ListIterator(); }

    // Reads a list file; its messages go to the error stream. True when the
    // file gave a value; on any failure the list is empty.
    bool readFile(const std::string& path, std::ostream& errors);
    bool readFile(const std::string& path, std::ostream& errors, std::ostream& trace);
    // The lines of the last file read into this list whose texts or names
    // were longer than a token holds: their ends are missing from the list.
    const std::vector<uint32_t>& cutLines() const { return mCutLines; }
    // Writes the list in the indented text form. False, with nothing
    // written, when a term name could not be read back.
    bool print(std::ostream& out) const;

  private:
    void append(const char* name, kint::Object* value);
    kint::Object* find(const char* name, int kind) const;
    bool readWith(const std::string& path, std::ostream& errors, std::ostream* trace);

    ObjectRef mHead;
    kint::Object** mAppend = nullptr;  // the link the next term fills; null: none yet known
    bool mAppendToHead = true;         // the append position is this list's own head link
    std::vector<uint32_t> mCutLines;
  };

  Kintrovash();
  virtual ~Kintrovash();
  Kintrovash(const Kintrovash&) = delete;
  Kintrovash& operator=(const Kintrovash&) = delete;

  // The trace stream at once; the option letters from the next run on.
  void setTrace(std::ostream& trace, const std::string& letters);
  // Runs a template with the list bound as speclist, its text to out and
  // its messages to err. Returns the run level (0 for a clean run, else the
  // highest warning level), or -1 when the run failed.
  int runTemplate(const std::string& path, const List& args, std::ostream& out, std::ostream& err);

private:
  std::string mLetters;
};

#endif
