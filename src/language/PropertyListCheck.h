#ifndef QV_LANGUAGE_PROPERTYLISTCHECK_H
#define QV_LANGUAGE_PROPERTYLISTCHECK_H

// A component class hands the wiring screen its properties as one string,
// written in its function getPropertyStrings: "speed/f/s/5/0/100 fire/n/n".
// A vehicle's generated code sets each value property as a member variable
// of the component and runs each action (type n) as a sub without
// arguments, so a class that lists one it does not define would compile and
// then break every vehicle wired to it. Where the class writes the string
// as one constant, the compile checks it against the class's members and
// reports each property it lacks at the line of the string.

#include <string>

class ClassSymbol;
class ICEParser;

// Checks the property list of the class, read from the source text; each
// finding is counted as an error of the parser and written to its error
// stream. A class whose list is no constant string is not checked.
void checkPropertyList(ICEParser& parser, ClassSymbol& mainClass, const std::string& sourceText);

#endif
