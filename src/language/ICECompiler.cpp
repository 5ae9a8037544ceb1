/*
 * Compiles one source file into a class file. The source is preprocessed and parsed, then the main
 * class, its interface, the output directory and the property list are checked, and only a source
 * without counted errors goes on to code generation and writing. Errors gather in the parser's
 * stream and count, which the checks share, and reach the caller as text. However a compile ends,
 * the objects it made are destroyed, so no symbol or type outlives the call.
 */
#include "language/ICECompiler.h"

#include "assets/AssetTree.h"
#include "language/ClassSymbol.h"
#include "language/GeneratedOrigins.h"
#include "language/CodeStream.h"
#include "language/HeapTracker.h"
#include "language/ICEParser.h"
#include "language/InterfaceWalker.h"
#include "language/PropertyListCheck.h"
#include "language/Preprocessor.h"
#include "language/TypeList.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/linux/vesk_ofstream.h"
#include "vm/ReservedWords.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const char kLexerTableName[] = "ICE";
const char kLexerTableExtension[] = ".dfa";
const char kParserTableExtension[] = ".llr";
const char kClassFileExtension[] = ".vmf";
const char kUnknownName[] = "Unknown";
const char kDigitPrefix[] = "My";
const char kSystemObjectWord[] = "systemobject";

// Ends the compilation however compile leaves: the parser and the type
// registry forget what lives in the arena, then the arena is cleared.
struct CompilationEnd {
  // The order matters: the parser and the type registry must drop their pointers before deleteAll
  // frees what they point to.
  ~CompilationEnd() {
    if (ICEParser::exists()) ICEParser::getInstance()->releaseCompileObjects();
    TypeList::getInstance()->forget();
    HeapTracker::deleteAll();
  }
};

// Raising the count is what makes the compile fail; text in the error stream alone would not stop
// code generation.
void reportLine(ICEParser& parser, const XMsg& message) {
  parser.setErrorCount(parser.getErrorCount() + 1);
  parser.getErrorStream() << message.str() << "\n";
}

// The reason of a class file that could not be written, as the player reads it.
std::string classFileReason(bool nameRefused, const CodeStream& code) {
  // Asked first, because a refused name means that writing was never tried and the stream has no
  // error to tell.
  if (nameRefused) return XMsg("CLASS_FILE_NAME_REFUSED").str();
  if (code.writeError() != 0) return std::strerror(code.writeError());
  if (code.valueTooLarge()) return XMsg("CLASS_FILE_VALUE_TOO_LARGE").str();
  return XMsg("CLASS_FILE_NO_SYSTEM_REASON").str();
}

}  // namespace

ICECompiler::ICECompiler() {
  std::string directory = programDirectory();
  // The closing slash makes splitPath take the last folder as part of the directory and not as a
  // file name. The name and extension are then filled in: a program directory of /opt/game gives
  // /opt/game/ICE.dfa and /opt/game/ICE.llr.
  if (directory.empty() || directory.back() != '/') directory += '/';
  std::vector<std::string> parts;
  splitPath(directory, parts);
  parts[2] = kLexerTableName;
  parts[3] = kLexerTableExtension;
  mLexerTablePath = joinStrings(parts, kNoSeparator);
  parts[3] = kParserTableExtension;
  mParserTablePath = joinStrings(parts, kNoSeparator);
}

ICECompiler::~ICECompiler() = default;

std::string ICECompiler::programDirectory() {
  // Without a program directory the files are looked for from the working
  // directory, never from the root.
  std::string text = AssetTree::getInstance()->getProgramDirectory();
  return text.empty() ? "." : text;
}

// Without an output directory the class file lands beside its source: maps/Scout.ice gives
// maps/Scout.vmf. Otherwise the folder is replaced by one under the program directory, and only
// the source's base name is kept.
std::string ICECompiler::outputPath(const std::string& sourcePath, const std::string& outputDirectory) {
  std::vector<std::string> parts;
  splitPath(sourcePath, parts);
  parts[3] = kClassFileExtension;
  if (!outputDirectory.empty()) {
    parts[0].clear();
    parts[1] = programDirectory() + "/" + outputDirectory;
  }
  return joinStrings(parts, kNoSeparator);
}

bool ICECompiler::isInsideOutputDirectory(const std::string& outputDirectory) {
  // An empty directory means that the class file goes beside the source, so there is nothing to
  // check.
  if (outputDirectory.empty()) return true;
  if (outputDirectory[0] == '/' || outputDirectory[0] == '\\') return false;
  // No folder's name holds a NUL byte; the path would end at it.
  if (outputDirectory.find('\0') != std::string::npos) return false;
  std::vector<std::string> parts;
  tokenize(outputDirectory, "/\\", parts);
  for (const std::string& part : parts) {
    // Only a whole part of two dots is refused: out/../x fails, while out/a..b passes. Both kinds
    // of slash separate parts.
    if (part == "..") return false;
  }
  return true;
}

// Returns the class even when it has reported errors about it, and null only when no class of that
// name was found. The caller must therefore look at the error count as well.
ClassSymbol* ICECompiler::checkClasses(ICEParser& parser, const std::string& className) {
  const char* fileName = parser.getSourceFileName();
  auto found = dynamic_cast<ClassSymbol*>(parser.getClassTable().find(className, false));
  if (!found) {
    reportLine(parser, XMsg("MISSING_CLASS", xarg("filename", fileName), xarg("classname", className)));
  } else {
    found->setPublicClass(true);
    InterfaceWalker walker;
    if (!found->walk(walker, 0, true)) {
      reportLine(parser, XMsg("INTERFACE_USES_PRIVATE_CLASS", xarg("type", walker.mOffender),
                              xarg("member", walker.mMember), xarg("class", walker.mClass)));
    }
  }
  const std::string& directory = parser.getOutputDirectory();
  if (!isInsideOutputDirectory(directory)) {
    reportLine(parser, XMsg("OUTPUT_DIRECTORY_OUTSIDE", xarg("filename", fileName), xarg("directory", directory)));
  }
  return found;
}

bool ICECompiler::compile(const std::string& sourcePath, std::string& errorText) {
  // Declared before the code stream and so destroyed after it: the stream is gone by the time the
  // arena is cleared.
  CompilationEnd end;
  mClassFileFailure.clear();
  CodeStream code;
  ICEParser::reset();
  XMsg::loadMessages();

  // Keeps the copy below within its buffer, which has one byte more than the limit for the closing
  // NUL. A path of exactly kMaxSourcePath characters still fits.
  if (sourcePath.size() > kMaxSourcePath) {
    errorText = XMsg("SOURCE_PATH_TOO_LONG", xarg("filename", sourcePath)).str() + "\n";
    return false;
  }
  char buffer[kMaxSourcePath + 1];
  std::memcpy(buffer, sourcePath.c_str(), sourcePath.size() + 1);

  std::string found;
  try {
    found = preprocess(buffer);
  } catch (const PreprocessorError& error) {
    errorText = "Couldn't open file '" + error.getPath() + "'\n";
    return false;
  }

  ICEParser& parser = *ICEParser::getInstance();
  // A parse that the lexer or parser broke off, or that ended without a
  // counted error, has not read the whole class: it must not pass.
  if (parser.parseFile(found.c_str(), mLexerTablePath.c_str(), mParserTablePath.c_str()) != 0) {
    reportLine(parser, XMsg("PARSE_BROKEN_OFF", xarg("filename", parser.getSourceFileName())));
  }
  std::vector<std::string> parts;
  splitPath(buffer, parts);
  // The source's base name is the class it must define: Scout.ice needs a class Scout.
  ClassSymbol* mainClass = checkClasses(parser, parts[2]);
  // The preprocessed source is read again as plain text, for the property check and for naming the
  // origins of messages.
  std::ostringstream text;
  {
    std::ifstream source(found, std::ios::binary);
    text << source.rdbuf();
  }
  if (mainClass) checkPropertyList(parser, *mainClass, text.str());
  // Tested only after all the checks have run, so that one compile reports the errors of each of
  // them.
  if (parser.getErrorCount() != 0 || !mainClass) {
    errorText = nameGeneratedOrigins(parser.getErrorStream().str(), parser.getSourceFileName(), text.str());
    return false;
  }

  parser.generateCode(code);
  const std::string output = outputPath(buffer, parser.getOutputDirectory());
  const std::string placed = vesk_ofstream::placeName(output.c_str());
  // An empty placed name ends the test here, before anything is written.
  if (placed.empty() || !code.writeVMFFile(placed, *mainClass)) {
    mClassFileFailure = classFileReason(placed.empty(), code);
    errorText = XMsg("CANT_WRITE_CLASS_FILE", xarg("filename", parser.getSourceFileName()),
                     xarg("classfile", output), xarg("reason", mClassFileFailure))
                    .str() +
                "\n";
    return false;
  }
  return true;
}

// Makes a usable identifier in place. Spaces become underscores, other characters that are not
// letters, digits or underscores are dropped, and a leading digit gets a prefix: "2 fast!" becomes
// My2_fast.
void ICECompiler::makeIdentifier(std::string& name) {
  static const ReservedWords sReservedWords;
  std::string text = name.empty() ? kUnknownName : name;
  replaceChar(text, ' ', '_');
  std::string kept;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') kept += c;
  }
  // A name of nothing but dropped characters is as empty as none.
  if (kept.empty()) kept = kUnknownName;
  // Reading the first character relies on the fallback above, which leaves at least one.
  if (std::isdigit(static_cast<unsigned char>(kept[0]))) kept = kDigitPrefix + kept;
  std::string lower = kept;
  toLowerCase(lower);
  // Compared in lower case, while the name keeps its own: SystemObject becomes SystemObject1. The
  // prefix is already in place, so the final name is what gets tested.
  if (sReservedWords.isReserved(lower) || lower.find(kSystemObjectWord) != std::string::npos) kept += '1';
  name = kept;
}
