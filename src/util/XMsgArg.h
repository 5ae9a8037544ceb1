#ifndef QV_UTIL_XMSGARG_H
#define QV_UTIL_XMSGARG_H

#include <cstddef>
#include <ostream>
#include <string>

// One named argument of a catalogue message (XMsg). The catalogue text
// places it by name, as %name%.
class XMsgArg {
public:
  explicit XMsgArg(std::string name) : mName(std::move(name)) {}
  virtual ~XMsgArg() = default;

  const std::string& getName() const { return mName; }
  // Writes the value as text.
  virtual void print(std::ostream& out) const = 0;
  // The value as print writes it.
  std::string toString() const;

private:
  std::string mName;
};

// An argument that refers to (does not copy) a caller's value; the value
// must live until the message made with it is built. Values are written
// with the stream's default formatting: int, unsigned int and unsigned long
// in decimal, strings as they are. Other types render through their own
// operator<< or a specialisation of their subsystem (the compiler's
// identifiers write their name).
template <class T>
class xargHelper : public XMsgArg {
public:
  xargHelper(std::string name, const T& value) : XMsgArg(std::move(name)), mValue(value) {}
  void print(std::ostream& out) const override { out << mValue; }

private:
  const T& mValue;
};

// C texts: the characters up to the terminating zero; a null text is empty.
template <>
class xargHelper<const char*> : public XMsgArg {
public:
  xargHelper(std::string name, const char* const& value) : XMsgArg(std::move(name)), mValue(value) {}
  void print(std::ostream& out) const override {
    if (mValue != nullptr) out << mValue;
  }

private:
  const char* const& mValue;
};

template <>
class xargHelper<char*> : public XMsgArg {
public:
  xargHelper(std::string name, char* const& value) : XMsgArg(std::move(name)), mValue(value) {}
  void print(std::ostream& out) const override {
    if (mValue != nullptr) out << mValue;
  }

private:
  char* const& mValue;
};

// Character arrays (such as a char[11] field): up to the first zero byte,
// never past the end of the array.
template <size_t N>
class xargHelper<char[N]> : public XMsgArg {
public:
  xargHelper(std::string name, const char (&value)[N]) : XMsgArg(std::move(name)), mValue(value) {}
  void print(std::ostream& out) const override {
    size_t length = 0;
    while (length < N && mValue[length] != '\0') ++length;
    out.write(mValue, static_cast<std::streamsize>(length));
  }

private:
  const char (&mValue)[N];
};

// xarg("line", lineNumber): the argument helper for the value's type.
template <class T>
xargHelper<T> xarg(const char* name, const T& value) {
  return xargHelper<T>(name, value);
}

#endif
