/*
 * Turns the lines of the include stack's top file into tokens on demand. readLine loads one
 * physical line into the entry's buffer and classes it as code or text. scan takes tokens from
 * that buffer, with the entry's mSubState telling how far into a substitution it is, and calls
 * readLine itself when a line is used up. nextToken and peekToken keep the results in two
 * namespace-level tokens, and the accept and expect functions test the current one. Because this
 * state is shared, resetTokens has to come before a new compilation, and two cannot be
 * interleaved.
 */
#include "template/Lexer.h"

#include "template/BlockAllocator.h"
#include "template/ErrorReport.h"
#include "template/FileDictionary.h"
#include "template/Object.h"
#include "template/TextRoutines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <strings.h>
#include <vector>

namespace kint {

namespace {

constexpr size_t kLineBufferGrowth = 150;
constexpr const char* kLineBufferTag = "include stack line buffer";
// Takes a prefix and a word for what was found, then the same for what is required:
// expectEnd("if") at the tokens end and do gives found "end do" instead of required "end if".
constexpr const char* kMissingEndFormat = "found \"%s%s\" instead of required \"%s%s\"";

LexerSettings gSettings;
Token gCurrent = {{0}, TokenEnd, nullptr, 0, 0};
Token gLookahead = {{0}, TokenEnd, nullptr, 0, 0};
// While true, gLookahead is the token after gCurrent and the include stack has already been read
// past it.
bool gHaveLookahead = false;

bool isBlank(char c) {
  // The cast keeps negative values from isspace, and the limit stops a locale from making high
  // bytes blank. A newline counts as blank, so the end of a code line is skipped down to its
  // terminator.
  return std::isspace(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 128;
}
bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isOneOf(char c, const char* set) {
  // strchr also finds the terminator of the set, so a zero character must be ruled out first.
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// The old block is copied and freed with its old size, so mSize changes last. Pointers into the
// old buffer are dead afterwards.
void growLine(IncludeEntry* entry) {
  size_t size = entry->mSize + kLineBufferGrowth;
  char* bigger = static_cast<char*>(allocBlock(size, kLineBufferTag));
  std::memcpy(bigger, entry->mBuffer, entry->mSize);
  freeBlock(entry->mBuffer, entry->mSize, kLineBufferTag);
  entry->mBuffer = bigger;
  entry->mSize = size;
}

// Marks a line as code when the macro flag lies wholly inside the window;
// the flag becomes blanks.
bool takeMacroFlag(char* line, size_t length) {
  const std::string& flag = gSettings.mMacroFlag;
  long flagLength = static_cast<long>(flag.size());
  // Columns count from 1, offsets from 0. With the window 1 to 10 and the flag "%", a 30-character
  // line gives first 0 and last 10 - 1 = 9. A line shorter than the flag makes last negative, and
  // the loop does not run.
  long first = std::max(0, gSettings.mFlagStartColumn - 1);
  long last = std::min(static_cast<long>(length), static_cast<long>(gSettings.mFlagEndColumn)) - flagLength;
  for (long i = first; i <= last; ++i) {
    if (std::memcmp(line + i, flag.data(), flag.size()) == 0) {
      // Overwriting instead of removing keeps the columns of the rest of the line.
      std::memset(line + i, ' ', flag.size());
      return true;
    }
  }
  return false;
}

void setPosition(Token& token, const IncludeEntry* entry) {
  token.mFile = entry->mFile;
  token.mLine = entry->mLine;
  token.mLineOffset = entry->mLineOffset;
}

// Keeps the first 99 characters; returns how many were kept.
size_t setText(Token& token, uint8_t kind, const char* text, size_t length) {
  size_t kept = std::min(length, kTokenMaxLength);
  std::memcpy(token.mText, text, kept);
  token.mText[kept] = '\0';
  token.mKind = kind;
  return kept;
}

void setEnd(Token& token) {
  token.mText[0] = '\0';
  token.mKind = TokenEnd;
  token.mFile = nullptr;
  token.mLine = 0;
  token.mLineOffset = 0;
}

// Collects the characters of a code token, dropping those beyond 99.
class TokenText {
public:
  void put(char c) {
    if (mLength < kTokenMaxLength) {
      mText[mLength++] = c;
    } else {
      mCut = true;
    }
  }
  const char* text() const { return mText; }
  size_t length() const { return mLength; }
  bool cut() const { return mCut; }

private:
  char mText[kTokenSize] = {};
  size_t mLength = 0;
  bool mCut = false;
};

// The lines whose code tokens lost characters since the last reset.
std::vector<uint32_t> gCutLines;

// Scans one code token at the entry's read position, which is not a blank.
void scanToken(Token& token, IncludeEntry* entry) {
  const char* line = entry->mBuffer;
  size_t i = entry->mPosition;
  // The caller has ruled out the end of the line; the operator branch takes this character
  // unchecked and would step past a terminator.
  char c = line[i];
  TokenText text;
  uint8_t kind = TokenOperator;
  const char* warning = nullptr;
  if (c == '"' || c == '\'') {
    kind = TokenString;
    // A doubled quote is not special here: 'a''b' gives the two tokens a and b.
    for (++i; line[i] != '\0' && line[i] != c; ++i) text.put(line[i]);
    if (line[i] == c) {
      ++i;
    } else {
      warning = "string constant not properly terminated, close %c assumed";
    }
  } else if ((c == 'x' || c == 'X') && line[i + 1] == '"') {
    kind = TokenHexString;
    size_t digits = 0;
    for (i += 2; isHexDigit(line[i]); ++i, ++digits) text.put(line[i]);
    // tokenValue reads the digits in pairs, so an odd count is filled up: x"ABC" becomes ABC0, the
    // bytes AB and C0.
    if (digits % 2 != 0) text.put('0');
    if (line[i] == '"') {
      ++i;
    } else {
      warning = "hex string constant not properly terminated, close \" assumed";
    }
  } else if ((c == 'x' || c == 'X') && line[i + 1] == '\'') {
    kind = TokenNumber;
    // The prefix and quotes stay in the text because tokenValue tells a hex number from a decimal
    // one by them.
    text.put(c);
    text.put('\'');
    for (i += 2; isHexDigit(line[i]); ++i) text.put(line[i]);
    text.put('\'');
    if (line[i] == '\'') {
      ++i;
    } else {
      warning = "hex constant not properly terminated, closing ' assumed";
    }
  } else if (isDigit(c)) {
    kind = TokenNumber;
    for (; isDigit(line[i]); ++i) text.put(line[i]);
  } else if (isLetter(c) || c == '_') {
    kind = TokenIdentifier;
    for (; isLetter(line[i]) || isDigit(line[i]) || line[i] == '_'; ++i) text.put(line[i]);
  } else {
    char d = line[i + 1];
    text.put(c);
    ++i;
    // Pairs such as <=, => and || become one token, while == gives two. A character that no
    // earlier branch took is an operator by itself, so scanning moves on even over unknown
    // characters.
    if ((isOneOf(c, "*+-.<>|") && d == c) || (isOneOf(c, ":+-&*/,!<>") && d == '=') ||
        (isOneOf(c, "=<") && d == '>')) {
      text.put(d);
      ++i;
    }
  }
  entry->mPosition = i;
  setText(token, kind, text.text(), text.length());
  if (warning != nullptr) {
    if (kind == TokenString) {
      compileWarning(warning, c);
    } else {
      compileWarning(warning);
    }
  }
  // A line with two cut tokens is listed twice.
  if (text.cut()) gCutLines.push_back(token.mLine);
  if (text.length() == kTokenMaxLength) compileWarning("oversized token; truncated to \"%s\"", token.mText);
}

[[noreturn]] void invalidSubstitution() {
  compileError("invalid substitution syntax");
}

long findFlag(const char* text) {
  // findNoCase finds an empty needle at offset 0, which would make scan hand out empty
  // substitution tokens without moving on.
  if (gSettings.mSubFlag.empty()) return -1;
  return findNoCase(text, gSettings.mSubFlag.c_str());
}

void scan(Token& token) {
  for (;;) {
    IncludeEntry* entry = includeTop();
    if (entry == nullptr || entry->mLineKind == kLineKindNone) {
      setEnd(token);
      return;
    }
    char* line = entry->mBuffer;
    // State 0 has no substitution under way, 1 is the text around flags, 2 follows a flag, 3
    // follows the dot, and the default is inside parentheses. The text line a&f(1)b gives a, &, f,
    // (, 1, ) and then b with the line's end.
    switch (entry->mSubState) {
      case 0: {
        if (entry->mLineKind == kLineKindCode) {
          while (isBlank(line[entry->mPosition])) ++entry->mPosition;
          const char* rest = line + entry->mPosition;
          // Two asterisks between tokens start a comment on a code line, so ** is an operator only
          // inside a text line's parentheses.
          if (rest[0] == '\0' || (rest[0] == '*' && rest[1] == '*')) {
            readLine();
            continue;
          }
          // Must precede scanToken, which records the token's mLine when characters are dropped.
          setPosition(token, entry);
          scanToken(token, entry);
          return;
        }
        const char* rest = line + entry->mPosition;
        if (findFlag(rest) < 0) {
          setPosition(token, entry);
          setText(token, TokenTargetLine, rest, std::strlen(rest));
          // Comes last because it overwrites the buffer that rest points into and, at the end of
          // the file, pops the entry.
          readLine();
          return;
        }
        entry->mSubState = 1;
        continue;
      }
      case 1: {
        const char* rest = line + entry->mPosition;
        long at = findFlag(rest);
        setPosition(token, entry);
        if (at == 0) {
          setText(token, TokenSubstitution, rest, gSettings.mSubFlag.size());
          entry->mPosition += gSettings.mSubFlag.size();
          entry->mSubState = 2;
          return;
        }
        // Text longer than a token goes out as several segments, so that
        // none of it is lost.
        size_t length = at < 0 ? std::strlen(rest) : static_cast<size_t>(at);
        // With no flag ahead, 250 characters leave as 99, 99 and 52; the last piece has kept equal
        // to length and brings in the next line.
        size_t kept = setText(token, TokenTextSegment, rest, length);
        entry->mPosition += kept;
        if (at < 0 && kept == length) {
          entry->mSubState = 0;
          readLine();
        }
        return;
      }
      case 2: {
        const char* rest = line + entry->mPosition;
        setPosition(token, entry);
        const std::string& dot = gSettings.mSubDot;
        if (!dot.empty() && strncasecmp(rest, dot.c_str(), dot.size()) == 0) {
          setText(token, TokenOperator, rest, dot.size());
          entry->mPosition += dot.size();
          entry->mSubState = 3;
          return;
        }
        if (rest[0] == gSettings.mSubParens[0]) {
          // No token comes from this step: the parenthesis is left for the next state to emit, so
          // that mDepth counts it.
          entry->mSubState = 4;
          continue;
        }
        if (rest[0] == '\0') invalidSubstitution();
        scanToken(token, entry);
        if (token.mKind != TokenIdentifier) invalidSubstitution();
        // A parenthesis directly behind the name continues the substitution; otherwise the rest is
        // text, as .b is in &x.b.
        entry->mSubState = line[entry->mPosition] == gSettings.mSubParens[0] ? 4 : 1;
        return;
      }
      case 3: {
        setPosition(token, entry);
        if (line[entry->mPosition] == '\0') invalidSubstitution();
        scanToken(token, entry);
        if (token.mKind != TokenIdentifier) invalidSubstitution();
        // Unlike a name straight after the flag, this one takes no parentheses: what follows it is
        // text.
        entry->mSubState = 1;
        return;
      }
      default: {
        while (isBlank(line[entry->mPosition])) ++entry->mPosition;
        const char* rest = line + entry->mPosition;
        setPosition(token, entry);
        // A parenthesised substitution ends on its own line.
        if (rest[0] == '\0') {
          // Set before the error, which does not return, so that a later scan resumes in text and
          // not inside parentheses.
          entry->mSubState = 1;
          entry->mDepth = 0;
          invalidSubstitution();
        }
        if (rest[0] == gSettings.mSubParens[0]) {
          setText(token, TokenOperator, rest, 1);
          ++entry->mPosition;
          ++entry->mDepth;
          return;
        }
        if (rest[0] == gSettings.mSubParens[1]) {
          setText(token, TokenOperator, rest, 1);
          ++entry->mPosition;
          // Tested before the count drops: in ((a)) the first closing parenthesis sees depth 2 and
          // stays, the second sees 1 and returns to text.
          if (entry->mDepth <= 1) entry->mSubState = 1;
          if (entry->mDepth > 0) --entry->mDepth;
          return;
        }
        scanToken(token, entry);
        return;
      }
    }
  }
}

bool isWord(const Token& token) {
  // Strings and numbers are left out, so a quoted "end" is not taken for the keyword.
  return token.mKind == TokenOperator || token.mKind == TokenIdentifier;
}

}  // namespace

LexerSettings& lexerSettings() {
  return gSettings;
}

void resetLexerSettings() {
  gSettings = LexerSettings();
}

int readLine() {
  IncludeEntry* entry = includeTop();
  if (entry == nullptr) {
    setLineMode(0);
    return kLineKindNone;
  }
  size_t previous = std::strlen(entry->mBuffer);
  // The count moves on when the next line is asked for, so mLine is the line's own number while it
  // is being scanned.
  if (previous != 0 && entry->mBuffer[previous - 1] == '\n') ++entry->mLine;
  SourceFile* file = entry->mFile->file();
  entry->mLineOffset = file->tell();
  size_t used = 0;
  entry->mBuffer[0] = '\0';
  for (;;) {
    int room = static_cast<int>(entry->mSize - used);
    int read = file->gets(entry->mBuffer + used, room);
    if (read <= 0) break;
    used += std::min(static_cast<size_t>(read), entry->mSize - used - 1);
    entry->mBuffer[used] = '\0';
    if (entry->mBuffer[used - 1] == '\n') break;
    // The next gets needs room for a character and the terminator: 148 bytes used of 150 grows the
    // buffer to 300.
    if (used + 2 >= entry->mSize) growLine(entry);
  }
  if (used == 0) {
    // The entry must not be used after this. The result is the kind of the line that the entry
    // below holds.
    popInclude(true);
    IncludeEntry* below = includeTop();
    return below != nullptr ? below->mLineKind : kLineKindNone;
  }
  if (used >= 2 && entry->mBuffer[used - 2] == '\r' && entry->mBuffer[used - 1] == '\n') {
    entry->mBuffer[used - 2] = '\n';
    entry->mBuffer[--used] = '\0';
  }
  entry->mPosition = 0;
  // In code mode the flag is not looked for, so its character stays in the line and is scanned
  // like any other.
  if (lineMode() == kLineModeCode || takeMacroFlag(entry->mBuffer, used)) {
    entry->mLineKind = kLineKindCode;
  } else {
    entry->mLineKind = kLineKindText;
  }
  return entry->mLineKind;
}

Token& currentToken() {
  return gCurrent;
}

// The reference is to the one shared token; a caller that needs the old text after moving on has
// to copy it.
Token& nextToken() {
  if (gHaveLookahead) {
    gCurrent = gLookahead;
    gHaveLookahead = false;
  } else {
    scan(gCurrent);
  }
  return gCurrent;
}

// Scanning ahead may load the next line or pop a file, so writeLexerPosition then tells the
// lookahead's place, while tokenPosition still gives the current token's. The text alone does not
// show the kind: a string "end" looks like the word.
const char* peekToken() {
  if (!gHaveLookahead) {
    scan(gLookahead);
    gHaveLookahead = true;
  }
  return gLookahead.mText;
}

void resetTokens() {
  gHaveLookahead = false;
  setEnd(gCurrent);
  setEnd(gLookahead);
  gCutLines.clear();
}

const std::vector<uint32_t>& cutTokenLines() {
  return gCutLines;
}

bool tokenIs(const char* text) {
  return isWord(gCurrent) && strcasecmp(gCurrent.mText, text) == 0;
}

bool acceptToken(const char* text) {
  if (!tokenIs(text)) return false;
  nextToken();
  return true;
}

// The result is the caller's spelling, and by then the current token is the one after the match.
const char* acceptAnyOf(std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    if (acceptToken(text)) return text;
  }
  return nullptr;
}

void expectToken(const char* text) {
  if (!acceptToken(text)) compileError(kMissingEndFormat, "", gCurrent.mText, "", text);
}

void checkToken(const char* text) {
  // Warns without moving on, so the caller still has the token to deal with.
  if (!tokenIs(text)) compileWarning("expecting \"%s\"; found \"%s\" instead", text, gCurrent.mText);
}

void expectEnd(const char* word) {
  if (!acceptToken("end")) compileError(kMissingEndFormat, "", gCurrent.mText, "end ", word);
  if (!acceptToken(word)) compileError(kMissingEndFormat, "end ", gCurrent.mText, "end ", word);
  if (!acceptToken(";")) compileError("found \"%s\" instead of required \";\" after \"end %s\"", gCurrent.mText, word);
}

void resetSubstitution() {
  IncludeEntry* entry = includeTop();
  // Scanning goes on as text from the read position; in state 0 no substitution was begun, so
  // there is nothing to give up.
  if (entry != nullptr && entry->mSubState != 0) {
    entry->mSubState = 1;
    entry->mDepth = 0;
  }
}

Ref tokenValue(const Token& token) {
  const char* text = token.mText;
  switch (token.mKind) {
    case TokenEnd:
      return Ref();
    case TokenNumber: {
      int32_t value = 0;
      if ((text[0] == 'x' || text[0] == 'X') && text[1] == '\'') {
        size_t digits = parseHexText(text + 2, &value);
        const char* after = text + 2 + digits;
        // A whole constant leaves just the closing quote behind its digits. After a warning an
        // integer is still made from value.
        if (digits == 0 || std::strcmp(after, "'") != 0) {
          compileWarning("conversion warning reading hex constant \"%s\"", text);
        }
      } else {
        size_t used = parseDecimal(text, &value);
        bool digit = used > 0 && isDigit(text[used - 1]);
        if (!digit || text[used] != '\0') compileWarning("conversion warning reading decimal constant \"%s\"", text);
      }
      return Ref(makeInteger(value));
    }
    case TokenHexString: {
      // Rounds down, so 99 kept digits give 49 bytes. The length is passed along, so zero bytes
      // can stand in the value.
      size_t length = std::strlen(text) / 2;
      char bytes[kTokenSize / 2];
      for (size_t i = 0; i < length; ++i) {
        int32_t byte = 0;
        parseHex(text + 2 * i, 2, &byte);
        bytes[i] = static_cast<char>(byte);
      }
      return Ref(makeString(length, bytes));
    }
    case TokenTargetLine:
    case TokenTextSegment:
    case TokenSubstitution:
    case TokenOperator:
    case TokenIdentifier:
    case TokenString:
      return Ref(makeCString(text));
    default:
      error("bad token type %X for \"%s\" from %s at line %u", static_cast<unsigned>(token.mKind), text,
            token.mFile != nullptr ? token.mFile->fileName() : "", token.mLine);
  }
}

// Works in place, as the write index never passes the read position. 'it''s' loses its outer
// quotes, then the doubled one becomes single, leaving it's; a lone quote gives an empty text.
char* unquoteText(char* text) {
  size_t length = std::strlen(text);
  char* start = text;
  if (length > 0 && start[0] == '\'') {
    ++start;
    --length;
  }
  if (length > 0 && start[length - 1] == '\'') --length;
  size_t out = 0;
  for (size_t i = 0; i < length; ++i) {
    text[out++] = start[i];
    if (start[i] == '\'' && i + 1 < length && start[i + 1] == '\'') ++i;
  }
  text[out] = '\0';
  return text;
}

long findNoCase(const char* haystack, const char* needle) {
  size_t length = std::strlen(needle);
  for (const char* p = haystack; *p != '\0'; ++p) {
    if (strncasecmp(p, needle, length) == 0) return static_cast<long>(p - haystack);
  }
  // An empty needle gets here only when the haystack is empty too.
  return length == 0 ? 0 : -1;
}

void writeLexerPosition(std::ostream& stream) {
  IncludeEntry* entry = includeTop();
  if (entry == nullptr) {
    stream << " at end of template file";
    return;
  }
  // The read position lies behind the last scanned token, so the column is approximate.
  printFormatted(stream, " in file %s at line %u (around column %u)", entry->mFile->fileName(), entry->mLine,
                 static_cast<unsigned>(entry->mPosition + 1));
}

SourcePosition tokenPosition(const Token& token) {
  return SourcePosition{token.mFile, token.mLine};
}

}  // namespace kint
