#ifndef QV_LANGUAGE_CCLASSREADER_H
#define QV_LANGUAGE_CCLASSREADER_H

#include "assets/VMFClassReader.h"

#include <string>

class ClassSymbolTable;
class VMFCache;
class VMFClasses;

// CL: a class of the file's interface. A class defined in the file becomes
// a new cached class (its parent looked up by ID among the classes read
// before it); an external one is loaded from its own file through the
// cache. Either is entered into the file's class list at its class ID and
// receives the member records nested under it. Classes outside the
// interface are passed over with their members.
class cClassReader : public VMFClassReader {
public:
  cClassReader(ChuffReader& reader, VMFCache& cache, VMFClasses& classes, std::string requested,
               ClassSymbolTable& table)
      : VMFClassReader(reader), mCache(cache), mClasses(classes), mRequested(std::move(requested)), mTable(table) {}
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

protected:
  void echo(const std::string& line) const override;

private:
  VMFCache& mCache;
  VMFClasses& mClasses;
  std::string mRequested;
  ClassSymbolTable& mTable;
};

#endif
