#ifndef QV_LANGUAGE_GENERATEDORIGINS_H
#define QV_LANGUAGE_GENERATEDORIGINS_H

// A vehicle's source is written by the code template from its wiring
// document; each line made from an entry of the document ends with the
// comment "'@ DOCUMENT(LINE): entry" (a wire, a component). A compiler
// message about such a line, or about a line inside a sub that begins with
// such a line, is put after the entry's place, so that the author is sent
// to the document they wrote rather than only to the generated file:
//   Scout.wst(121): wire Wire1: Scout.ice(32): Undefined variable ...

#include <string>

// The messages with the places of their entries put before them. fileName
// is the name the messages give the source (ending in ".ice"), text the
// source's text. Messages about other files, and lines without an origin,
// stay as they are.
std::string nameGeneratedOrigins(const std::string& messages, const std::string& fileName, const std::string& text);

#endif
