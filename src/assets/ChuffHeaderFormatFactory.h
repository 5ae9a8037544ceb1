#ifndef QV_ASSETS_CHUFFHEADERFORMATFACTORY_H
#define QV_ASSETS_CHUFFHEADERFORMATFACTORY_H

#include <memory>
#include <string>

class ChuffHeaderFormat;

// Makes the header format that a spec letter asks for. The base layout's
// letters and the derived layouts' letters sit in separate slots, so a spec
// that mixes two derived layouts is refused.
class ChuffHeaderFormatFactory {
public:
  virtual ~ChuffHeaderFormatFactory();
  virtual bool isBase() const = 0;
  virtual std::unique_ptr<ChuffHeaderFormat> create() const = 0;
};

template <class F, bool Base>
class ChuffHeaderFormatFactoryFor : public ChuffHeaderFormatFactory {
public:
  bool isBase() const override { return Base; }
  std::unique_ptr<ChuffHeaderFormat> create() const override { return std::make_unique<F>(); }
};

// Enters the factory under each letter; false at the first letter taken.
// The three layouts of the container are registered before first use.
bool registerFormatFactory(const std::string& letters, ChuffHeaderFormatFactory* factory);
ChuffHeaderFormatFactory* formatFactoryFor(char letter);

#endif
