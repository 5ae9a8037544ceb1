/*
 * Drives the scan: nextLexeme runs the active expression list over the consumer's characters,
 * remembers the last accepting state, applies its stack action and then makes a lexeme of the
 * matched bytes or skips them. The consumer's mark stays at the start of the match while reading
 * runs ahead, so a match is the span from the mark to a remembered end. mList mirrors the top of
 * the list stack; both hold plain pointers to lists that the table owns.
 */
#include "language/parser/SSLex.h"

#include "language/parser/SSException.h"
#include "language/parser/SSLexFileConsumer.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSLexTable.h"
#include "language/parser/SSTableFormat.h"

#include <cstdio>

using namespace sstable;

SSLex::SSLex(const char* sourcePath, const char* tablePath) : mListStack(kListStackSize, kListStackSize) {
  mTable = std::make_unique<SSLexTable>(tablePath);
  // Needs the loaded table, and must run before the first scan, which reads mList unchecked. A
  // table without lists raises error 6 here.
  pushList(0);
  mConsumer = std::make_unique<SSLexFileConsumer>(sourcePath);
}

SSLex::~SSLex() = default;

void SSLex::pushList(uint32_t index) {
  SSLexExpressionList* list = mTable->expressionList(index);
  mListStack.push(list);
  mList = list;
}

void SSLex::applyStackAction(const SSLexExpressionList::Record& record) {
  const bool pop = (record.flags & kFlagPop) != 0;
  const bool push = (record.flags & kFlagPush) != 0;
  // Popping before pushing lets a record with both flags replace the top: lists 0 and 1 with a pop
  // and a push of 2 become 0 and 2. A pop alone resumes the list below, and top raises if none is
  // left.
  if (pop) mListStack.pop();
  if (push) {
    pushList(record.list);
  } else if (pop) {
    mList = mListStack.top();
  }
}

SSLexLexeme* SSLex::nextLexeme() {
  if (!mTable || !mConsumer) {
    SSException::raise(sserror::kLexMissing, "SSLex0107e: Table or consumer missing, required");
  }
  SSLexConsumer& consumer = *mConsumer;
  for (;;) {
    mState = 0;
    bool consumed = false;
    // With no accepting state reached, the record of state 0 decides: unless it accepts or
    // ignores, the text goes to invalidToken.
    SSLexExpressionList::Record saved = mList->stateRecord(0);
    SSLexMark end = consumer.here();

    // Longest match: the last accepting state reached wins; what was read
    // after it is given back when the consumer moves to the end.
    while (consumer.nextChar()) {
      consumed = true;
      const int32_t next = mList->transition(uint32_t(mState), consumer.current());
      mState = next;
      if (next < 0) break;
      const SSLexExpressionList::Record& record = mList->stateRecord(uint32_t(next));
      if (record.flags & kFlagAccept) {
        end = consumer.here();
        saved = record;
      }
    }
    if (!consumed) return nullptr;

    const uint32_t flags = saved.flags;
    // The final line break returns to the input for the next lexeme. Its count is taken back too,
    // or the line would advance twice.
    if ((flags & kFlagLastNewline) && end.position > consumer.mark() && end.newlines > 0) {
      --end.position;
      --end.newlines;
    }

    SSLexLexeme* lexeme = nullptr;
    if (flags & kFlagIgnore) {
      applyStackAction(saved);
      lexeme = ignoreToken(consumer, int32_t(saved.token), end);
      if (!lexeme) continue;
    } else if (flags & kFlagAccept) {
      applyStackAction(saved);
      if ((flags & kFlagFirstNewline) && consumer.markLine() != 0 && consumer.markColumn() != 0 &&
          end.position > consumer.mark()) {
        consumer.dropFirstNewline();
        if (end.newlines > 0) --end.newlines;
      }
      lexeme = completeLexeme(consumer, int32_t(saved.token), end);
      if (!lexeme) continue;
    } else {
      lexeme = invalidToken(consumer);
      // Reached only with an override of invalidToken, as the default raises. A null result drops
      // the text read so far and scans on.
      if (lexeme) return lexeme;
      consumer.skipToCurrent();
      continue;
    }

    ++mLexemeCount;
    if (flags & kFlagAlias) lexeme->setAlias(int32_t(saved.alias));
    // Comes after the alias step because a keyword match overwrites both token and alias.
    if (flags & kFlagKeyword) findKeyword(*lexeme, saved.keywordTable);
    return lexeme;
  }
}

SSLexLexeme* SSLex::completeLexeme(SSLexConsumer& consumer, int32_t token, const SSLexMark& end) {
  const uint32_t mark = consumer.mark();
  SSLexLexeme* lexeme = SSLexLexeme::create(consumer.buffer() + mark, end.position - mark, token,
                                            consumer.markLine(), consumer.markColumn(), mark);
  consumer.accept(end);
  return lexeme;
}

SSLexLexeme* SSLex::ignoreToken(SSLexConsumer& consumer, int32_t, const SSLexMark& end) {
  consumer.accept(end);
  return nullptr;
}

SSLexLexeme* SSLex::invalidToken(SSLexConsumer& consumer) {
  const uint32_t mark = consumer.mark();
  SSLexLexeme* lexeme = SSLexLexeme::create(consumer.buffer() + mark, consumer.position() - mark, 0,
                                            consumer.markLine(), consumer.markColumn(), mark);
  consumer.skipToCurrent();
  // The message carries everything the lexeme knew; nobody holds it after.
  char text[SSException::kFormatBuffer];
  std::snprintf(text, sizeof text, "%s", lexeme->text());
  const long line = long(lexeme->line());
  const long column = long(lexeme->column());
  // The count is already 0, so release would raise; destroy frees the lexeme directly, after its
  // text and place were copied out.
  lexeme->destroy();
  SSException::raise(sserror::kLexInvalidToken, "SSLex0105e: Invalid token, Line %ld, Offset %ld, %s", line,
                     column, text);
}

const char* SSLex::tokenToString(int32_t) { return "SSLexTokenNotFound"; }

void SSLex::findKeyword(SSLexLexeme& lexeme, uint32_t table) { mTable->findKeyword(table, lexeme); }
