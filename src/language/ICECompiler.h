#ifndef QV_LANGUAGE_ICECOMPILER_H
#define QV_LANGUAGE_ICECOMPILER_H

#include <string>

class ClassSymbol;
class ICEParser;

// The ICE compiler: one source file in, one compiled class file (".vmf")
// out. Build one, call compile once, destroy it.
//
// Who owns what a compilation allocates
// -------------------------------------
// One owner holds everything: the compilation's arena, the list of
// HeapTracker objects. Every symbol, symbol table (the scopes, the class
// member tables), type (built-in and class types) and syntax-tree node is
// made with new through HeapTracker and lives until compile ends, when
// HeapTracker::deleteAll destroys them all, also after a failure or an
// exception. Nothing else deletes them:
// - symbol tables point at their symbols, a procedure at its body node, a
//   class at its member table and init procedure, and no node at its
//   children; none of their destructors deletes another arena object;
// - the type registry (TypeList) and the parser's class table only point
//   into the arena. Just before the arena is cleared, the compile makes
//   both forget their pointers (TypeList::forget,
//   ICEParser::releaseCompileObjects), so nothing points at freed objects
//   afterwards; the parser's error text and output directory stay readable
//   until the next compile.
// Outside the arena, each with a single owner of its own:
// - parser stack elements belong to the parser's reference counts and are
//   released by it; they point at arena objects but never delete them;
// - the compiled-class cache and its records (VMFClass, reference counted)
//   belong to the ICEParser of the compilation and die with it at the next
//   reset; they point at no arena object;
// - instructions and constants belong to the compile's CodeStream.
// Destructors of arena objects never read other arena objects, since the
// order in which deleteAll destroys them is newest first.
class ICECompiler {
public:
  // Source paths longer than this are refused.
  static constexpr size_t kMaxSourcePath = 255;

  ICECompiler();
  virtual ~ICECompiler();

  // True when the class file was written. On false, errorText holds one or
  // more messages, each ended by "\n"; it is changed only on failure. The
  // compiled file replaces an older one only when it was written whole.
  bool compile(const std::string& sourcePath, std::string& errorText);
  // Why the last compile could not write its class file, as its message
  // says it ("No space left on device"); empty when it wrote the file or
  // failed for another reason.
  const std::string& classFileFailure() const { return mClassFileFailure; }

  const std::string& getLexerTablePath() const { return mLexerTablePath; }
  const std::string& getParserTablePath() const { return mParserTablePath; }

  // Rewrites a free name (a vehicle's name, a user's name) into a legal ICE
  // identifier: blanks become '_', other characters than letters, digits
  // and '_' go, a leading digit gets "My" in front, an empty name becomes
  // "Unknown", and a name that is a reserved word (in lower case) or holds
  // "systemobject" gets a '1' appended.
  static void makeIdentifier(std::string& name);

  // The folder the game's files are read from (the asset tree's), without
  // a trailing '/'; "." when there is none.
  static std::string programDirectory();
  // Where the compiled class of a source goes: beside the source with the
  // extension ".vmf", or in the output directory under the program
  // directory when a source's "output" line named one.
  static std::string outputPath(const std::string& sourcePath, const std::string& outputDirectory);
  // True for a directory that stays inside the program directory: not
  // absolute and without a ".." component.
  static bool isInsideOutputDirectory(const std::string& outputDirectory);

  // The checks after the parse: the source defines the class its file is
  // named after, that class's public interface uses only public classes,
  // and its output directory stays in the program directory. Every failure
  // is counted and written to the parser's error stream. Returns the class.
  static ClassSymbol* checkClasses(ICEParser& parser, const std::string& className);

private:
  std::string mClassFileFailure;
  std::string mLexerTablePath;
  std::string mParserTablePath;
};

#endif
