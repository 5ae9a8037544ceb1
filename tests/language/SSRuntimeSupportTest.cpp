/*
 * Checks the parser's support classes on their own, without a parse table: exceptions, counted
 * lexemes, reference holders, the growing stack and the set. Expected failures run inside a lambda
 * passed to errorNumber, which gives back the number of the SSException raised and, where asked,
 * its message. The tests share no objects, so they can run in any order.
 */
#include "TableFiles.h"
#include "language/parser/SSException.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSLifo.h"
#include "language/parser/SSRef.h"
#include "language/parser/SSSetArray.h"
#include "language/parser/SSYaccStackElement.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::errorNumber;

TEST(SSException, MessagesKeepTheirFirst127Characters) {
  std::string exact(127, 'a');
  EXPECT_EQ(std::string(SSException(3, exact.c_str()).message()), exact);
  std::string longer(200, 'b');
  EXPECT_EQ(std::string(SSException(3, longer.c_str()).message()), std::string(127, 'b'));
  SSException copy(SSException(7, "copied"));
  EXPECT_EQ(copy.number(), 7);
  EXPECT_STREQ(copy.message(), "copied");
}

TEST(SSException, AFormattedTextOf512BytesOrMoreIsError46) {
  std::string message;
  EXPECT_EQ(errorNumber([] { SSException::raise(12, "%s", std::string(511, 'x').c_str()); }, &message), 12);
  EXPECT_EQ(message, std::string(127, 'x'));
  // One character more changes the outcome: the caller's number 12 and its text are replaced by
  // error 46 with a fixed message. The 511-character text above still passes, though its message
  // is cut to 127.
  EXPECT_EQ(errorNumber([] { SSException::raise(12, "%s", std::string(512, 'x').c_str()); }, &message), 46);
  EXPECT_EQ(message, "SSException0002e: sprintf msg too long");
  EXPECT_EQ(errorNumber([] { SSException::raise(18, "SSYacc0107e: Invalid goto on %ld", 42L); }, &message), 18);
  EXPECT_EQ(message, "SSYacc0107e: Invalid goto on 42");
  EXPECT_EQ(SSExceptionOutOfStorage().number(), -1);
}

TEST(SSRefCount, HandOverReleaseAndTheSecondReleaseOfAZeroCount) {
  SSLexLexeme* lexeme = SSLexLexeme::create("abc", 3, 10, 1, 2, 3);
  EXPECT_EQ(lexeme->refCount(), 0);
  EXPECT_STREQ(lexeme->text(), "abc");
  EXPECT_EQ(lexeme->text()[4], '\0');  // two more zero bytes follow the terminator
  lexeme->addRef();
  // With false the count drops to zero but the object stays, so it can still be read and needs the
  // destroy() at the end.
  lexeme->release(false);
  EXPECT_EQ(lexeme->refCount(), 0);
  std::string message;
  EXPECT_EQ(errorNumber([&] { lexeme->release(false); }, &message), 28);
  EXPECT_EQ(message, "SSRef0001e: Reference count less than zero");
  lexeme->destroy();
}

TEST(SSRef, HoldersShareAndSelfAssignmentKeepsTheObject) {
  SSRef<SSYaccStackElement> first;
  {
    SSYaccStackElement* element = new SSYaccStackElement();
    element->handOver();
    first = element;
    EXPECT_EQ(element->refCount(), 1);
    SSRef<SSYaccStackElement> second = first;
    EXPECT_EQ(element->refCount(), 2);
    second = second.get();
    EXPECT_EQ(element->refCount(), 2);
  }
  // The inner block has ended, so second has given back its reference.
  EXPECT_EQ(first->refCount(), 1);
  first = first.get();  // the new reference comes before the old one goes
  ASSERT_TRUE(first);
  EXPECT_EQ(first->refCount(), 1);
  first->setLexeme(SSLexLexeme::create("x", 1, 2, 0, 0, 0));
  EXPECT_STREQ(first->lexeme()->text(), "x");
}

TEST(SSLifo, DepthOrderGrowthAndErrors) {
  // Room for 2, growing by 2: five pushes take the capacity from 2 to 4 to 6. Depth 0 is the
  // newest element, so at(4) is the first one pushed.
  SSLifo<int> stack(2, 2);
  for (int i = 1; i <= 5; ++i) stack.push(i);
  EXPECT_EQ(stack.count(), 5u);
  EXPECT_EQ(stack.capacity(), 6u);
  EXPECT_EQ(stack.top(), 5);
  EXPECT_EQ(stack.at(0), 5);
  EXPECT_EQ(stack.at(4), 1);
  EXPECT_EQ(errorNumber([&] { stack.at(5); }), 11);

  // A growth step of 0 fixes the capacity, so the second push fails.
  SSLifo<int> fixed(1, 0);
  fixed.push(1);
  EXPECT_EQ(errorNumber([&] { fixed.push(2); }), 8);
  fixed.pop();
  EXPECT_EQ(errorNumber([&] { fixed.top(); }), 9);
  EXPECT_EQ(errorNumber([&] { fixed.pop(); }), 10);
}

TEST(SSLifo, AStackOfHoldersReleasesWhatItPops) {
  SSLifo<SSRef<SSLexLexeme>> stack(1, 1);
  SSRef<SSLexLexeme> kept = SSLexLexeme::create("k", 1, 2, 0, 0, 0);
  stack.push(kept);
  // This push also grows the stack, and the counts must survive that: kept plus two slots make 3.
  stack.push(kept);
  EXPECT_EQ(kept->refCount(), 3);
  stack.pop();
  EXPECT_EQ(kept->refCount(), 2);
  stack.clear();
  EXPECT_EQ(kept->refCount(), 1);
}

TEST(SSSetArray, HoldsEachValueOnceAndAFixedSetFills) {
  SSSetArray set(2, 2);
  for (uint32_t value : {5u, 7u, 5u, 9u, 7u}) set.insert(value);
  EXPECT_EQ(set.count(), 3u);
  EXPECT_TRUE(set.contains(9));
  EXPECT_FALSE(set.contains(6));
  SSSetArray fixed(1, 0);
  fixed.insert(1);
  // A value already held needs no room, so the full set takes it; a new value fails.
  fixed.insert(1);
  EXPECT_EQ(errorNumber([&] { fixed.insert(2); }), 23);
}
