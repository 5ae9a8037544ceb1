/*
 * Turns the parts of a parsed FOR statement into opcodes. chooseForShape picks the cheapest loop
 * form that the expression's known kind allows, and emitForLoop hands the parts to an emitter that
 * writes that form, calling back to compile the expression, tag expression and body in place. Code
 * is appended through a tail, the address of the link where the next node goes, so the order of
 * calls is the order of the code. The emitted paths share the control variable and up to three
 * private variables, and each path must leave the run-time stack balanced.
 */
#include "template/ForLoop.h"

#include "template/BuiltinTable.h"
#include "template/Object.h"
#include "template/OpcodeEmitter.h"
#include "template/OpcodeTable.h"
#include "template/Ref.h"

#include <strings.h>

namespace kint {

namespace {

// Operators whose results are never lists or ranges.
const char* const kSingleValueOperators[] = {
    "+=", "-=", "&=", "/=", "*=", "OR", "AND", "NOT", "=", "!=", "<>", "<",
    "<=", ">=", ">", "&", "||", "+", "-", "++", "--", "/", "%",
};

bool isSingleValueOperator(const char* text) {
  for (const char* op : kSingleValueOperators) {
    if (strcasecmp(op, text) == 0) return true;
  }
  return false;
}

// The "lo" and "hi" operands of TAG_SEARCH, made once and kept.
Object* rangeEndTag(const char* text) {
  // The added reference is not given back, so the static pointers in lowTag and highTag stay valid
  // for the later loops that use them.
  Object* tag = makeCString(text);
  addRef(tag);
  return tag;
}

Object* lowTag() {
  static Object* tag = rangeEndTag("lo");
  return tag;
}

Object* highTag() {
  static Object* tag = rangeEndTag("hi");
  return tag;
}

class ForLoopEmitter {
public:
  ForLoopEmitter(OpcodeNode**& tail, const ForLoopParts& parts)
      : mOuterTail(tail),
        mTail(tail),
        mParts(parts),
        mPosition(parts.mPosition),
        mControl(parts.mControl),
        mExit(makeSymbol("FOR loop exit", SymbolUnresolved)) {}

  // The caller's tail moves only here, so it sees the new end of the chain once the emitter is
  // destroyed.
  ~ForLoopEmitter() { mOuterTail = mTail; }
  ForLoopEmitter(const ForLoopEmitter&) = delete;
  ForLoopEmitter& operator=(const ForLoopEmitter&) = delete;

  void emitSingleValue();
  void emitList();
  void emitRange();
  void emitRunTime();

private:
  Object* v() const { return mControl; }
  // Variables are made on first use, so a loop gets only those its shape needs: none for a single
  // value, just P for a range.
  Object* privateVariable(Ref& slot, const char* name) {
    if (slot.get() == nullptr) slot = Ref(mParts.mNewPrivateVariable(name));
    return slot.get();
  }
  Object* p() { return privateVariable(mValue, "private FOR value"); }
  Object* q() { return privateVariable(mTagValue, "private FOR tag var"); }
  Object* g() { return privateVariable(mReturnLabel, "private FOR GO-IND var"); }

  void op(Op code) { emit(mTail, mPosition, opcode(code)); }
  void with(Op code, Object* operand) { emitWithOperand(mTail, mPosition, opcode(code), operand); }
  // Used for jumps to a symbol whose place is not known yet; place() later ties the symbol to the
  // current tail. back() instead takes a link saved earlier, when the loop's top was about to be
  // written.
  void to(Op code, Object* target) { emit_unresolved(mTail, mPosition, opcode(code), target); }
  void back(Op code, OpcodeNode** link) { emitJump(mTail, mPosition, opcode(code), link); }
  void place(Object* target) { placeTarget(target, mTail); }
  void builtin(const char* name) { emitBuiltinCall(mTail, mPosition, findBuiltin(name)->mHandler); }
  // Starts a sub-chain of a new IF_LIST or IF_RANGE node; returns the
  // main chain's tail to go back to.
  OpcodeNode** beginSubchain(Op code) {
    // Until the caller puts the returned tail back into mTail, everything emitted lands in the
    // sub-chain.
    OpcodeNode* node = emit(mTail, mPosition, opcode(code));
    OpcodeNode** mainTail = mTail;
    startSubchain(mTail, &node->mOperand.mSubchain);
    return mainTail;
  }
  Ref newTarget(const char* name) { return Ref(makeSymbol(name, SymbolUnresolved)); }
  // A label for GO_INDIRECT, pushed into G; marks its point with markHere.
  Ref storeReturnLabel() {
    Ref label(makeSymbol("GO-IND val", SymbolLabel));
    with(Op::PUSH, label.get());
    with(Op::POP_ASN_VAR, g());
    return label;
  }
  // Records the current tail, so the label stands for whichever opcode is emitted next.
  void markHere(Object* label) { label->mB.mLabelLink = mTail; }

  void expression() { mParts.mExpression(mTail); }
  // The position of END replaces the old one, so the stepping and jumping code after the body
  // carries the line of END.
  void body() { mPosition = mParts.mBody(mTail, mExit.get()); }
  void exitHere() { place(mExit.get()); }

  // Calls a list built-in on P's list: PUSH P, DEREFERENCE, MAKE_LIST nil, CALL.
  void callOnValue(const char* name) {
    with(Op::PUSH, p());
    op(Op::DEREFERENCE);
    with(Op::MAKE_LIST, nullptr);
    builtin(name);
  }
  // v becomes the value of P's first term and P the rest of the list.
  void takeFirstTerm() {
    with(Op::PUSH, p());
    op(Op::DEREFERENCE);
    with(Op::MAKE_LIST, nullptr);
    // Both calls need P's old list, so the argument is doubled before P is overwritten. With P
    // holding (a b c), v becomes a and P becomes (b c).
    op(Op::DUPLICATE);
    builtin("first");
    with(Op::POP_ASN_VAR, v());
    builtin("rest");
    with(Op::POP_ASN_VAR, p());
  }
  // The range on the stack: v takes the starting end, P the other.
  void splitRange() {
    // Each search uses up one copy of the range. For 1..5 v gets 1 and P gets 5; in reverse v gets
    // 5 and P gets 1.
    op(Op::DUPLICATE);
    with(Op::TAG_SEARCH, lowTag());
    with(Op::POP_ASN_VAR, mParts.mReverse ? p() : v());
    with(Op::TAG_SEARCH, highTag());
    with(Op::POP_ASN_VAR, mParts.mReverse ? v() : p());
  }
  // Both ends are included: 1..3 runs the body for 1, 2 and 3, then v is 4 and the test leaves the
  // loop. A low end above the high end runs it zero times.
  void rangeTest() {
    with(Op::PUSH, v());
    with(Op::PUSH, p());
    op(mParts.mReverse ? Op::TEST_GE : Op::TEST_LE);
    to(Op::JUMP_FALSE, mExit.get());
  }
  void rangeStep() { with(mParts.mReverse ? Op::DEC_VAR : Op::INC_VAR, v()); }

  OpcodeNode**& mOuterTail;
  OpcodeNode** mTail;
  const ForLoopParts& mParts;
  SourcePosition mPosition;
  Object* mControl;
  Ref mExit;
  Ref mValue;
  Ref mTagValue;
  Ref mReturnLabel;
};

void ForLoopEmitter::emitSingleValue() {
  expression();
  with(Op::POP_ASN_VAR, v());
  body();
  exitHere();
}

// Walks the list by shortening P, which is advanced before the body runs. For (a b) the body sees
// a with P at (b), then b with P nil, and the test at the top ends the loop.
void ForLoopEmitter::emitList() {
  Ref bodyTarget = newTarget("FOR loop body");
  with(Op::PUSH, p());
  expression();
  if (mParts.mReverse) op(Op::REVERSE);
  op(Op::ASSIGN_);
  if (!mParts.mShape.mListExpression) {
    // A value that is neither nil nor a list runs the body once.
    Ref test = newTarget("FOR range test");
    // The value stays on the stack either way. A list jumps to the test; another value falls
    // through into v, and P is set to nil so that the return to the top ends the loop after one
    // pass.
    OpcodeNode** mainTail = beginSubchain(Op::IF_LIST);
    to(Op::GOTO, test.get());
    mTail = mainTail;
    with(Op::POP_ASN_VAR, v());
    with(Op::PUSH, nullptr);
    with(Op::POP_ASN_VAR, p());
    to(Op::GOTO, bodyTarget.get());
    place(test.get());
  }
  // The assignment left a copy of the list on the stack; P already holds it, and each pass must
  // start without it.
  op(Op::DISCARD);
  bool hasTagExpression = static_cast<bool>(mParts.mTagExpression);
  Object* t = mParts.mTagVariable;
  // The tag expression is evaluated once, ahead of the top, and its value is kept in Q for every
  // comparison.
  if (hasTagExpression) {
    mParts.mTagExpression(mTail);
    with(Op::POP_ASN_VAR, q());
  }
  OpcodeNode** top = mTail;
  with(Op::PUSH, p());
  to(Op::JUMP_NIL, mExit.get());
  if (hasTagExpression) {
    Ref match = newTarget("FOR tag match");
    callOnValue("tag");
    // The comparison uses up one tag and t needs another. The spare is dropped on a mismatch and
    // stays for the assignment to t on a match, so both paths balance.
    if (t != nullptr) op(Op::DUPLICATE);
    with(Op::MATCH_VAR_EQ, q());
    to(Op::JUMP_TRUE, match.get());
    if (t != nullptr) op(Op::DISCARD);
    callOnValue("rest");
    with(Op::POP_ASN_VAR, p());
    back(Op::GOTO, top);
    place(match.get());
  } else if (t != nullptr) {
    // The tag has to be fetched before takeFirstTerm moves P on to the next term.
    callOnValue("tag");
  }
  if (t != nullptr) with(Op::POP_ASN_VAR, t);
  takeFirstTerm();
  place(bodyTarget.get());
  body();
  back(Op::GOTO, top);
  exitHere();
}

// The expression is evaluated once, but v itself is the counter, so a body that assigns to v
// changes how the loop goes on.
void ForLoopEmitter::emitRange() {
  expression();
  splitRange();
  OpcodeNode** top = mTail;
  rangeTest();
  body();
  rangeStep();
  back(Op::GOTO, top);
  exitHere();
}

// Three preludes, for a list, a range and a single value, share one copy of the body. Each stores
// in G the label where its own next step begins, and the GO_INDIRECT after the body returns there.
void ForLoopEmitter::emitRunTime() {
  Ref bodyTarget = newTarget("FOR loop body");
  Ref test = newTarget("FOR range test");
  expression();

  OpcodeNode** mainTail = beginSubchain(Op::IF_LIST);
  if (mParts.mReverse) op(Op::REVERSE);
  with(Op::POP_ASN_VAR, p());
  Ref listReturn = storeReturnLabel();
  // Marked right after the store, so the first pass falls into the same nil test that later passes
  // return to.
  markHere(listReturn.get());
  with(Op::PUSH, p());
  to(Op::JUMP_NIL, mExit.get());
  takeFirstTerm();
  to(Op::GOTO, bodyTarget.get());
  mTail = mainTail;

  mainTail = beginSubchain(Op::IF_RANGE);
  splitRange();
  Ref rangeReturn = storeReturnLabel();
  // The first pass skips the step and goes straight to the test; otherwise 1..3 would start at 2.
  to(Op::GOTO, test.get());
  markHere(rangeReturn.get());
  rangeStep();
  place(test.get());
  rangeTest();
  to(Op::GOTO, bodyTarget.get());
  mTail = mainTail;

  with(Op::POP_ASN_VAR, v());
  Ref singleReturn = storeReturnLabel();
  to(Op::GOTO, bodyTarget.get());
  // A single value has no next step, so its label leads directly to the exit.
  markHere(singleReturn.get());
  to(Op::GOTO, mExit.get());
  place(bodyTarget.get());
  body();
  with(Op::GO_INDIRECT, g());
  exitHere();
}

}  // namespace

// Being tagged outranks the rest: a tagged ".." expression still gives List, with mListExpression
// false so that emitList adds its run-time check. Untagged, "+" gives SingleValue, "," List and
// ".." Range; an operator in none of these groups, or a variable or call, is left to RunTime.
ForShapeChoice chooseForShape(bool tagged, ForExpressionForm form, Object* constant, const char* operatorText) {
  bool constantList = form == ForExpressionForm::Constant && isList(constant);
  bool listOperator = form == ForExpressionForm::Operator && operatorText != nullptr &&
                      strcasecmp(operatorText, ",") == 0;
  bool listExpression = constantList || listOperator;
  if (!tagged) {
    if (form == ForExpressionForm::Constant && !isList(constant) && kindOf(constant) != KindRange) {
      return {ForShape::SingleValue, false};
    }
    if (form == ForExpressionForm::Operator && operatorText != nullptr && isSingleValueOperator(operatorText)) {
      return {ForShape::SingleValue, false};
    }
  }
  if (tagged || listExpression) return {ForShape::List, listExpression};
  bool constantRange = form == ForExpressionForm::Constant && kindOf(constant) == KindRange;
  bool rangeOperator = form == ForExpressionForm::Operator && operatorText != nullptr &&
                       strcasecmp(operatorText, "..") == 0;
  if (constantRange || rangeOperator) return {ForShape::Range, false};
  return {ForShape::RunTime, false};
}

void emitForLoop(OpcodeNode**& tail, const ForLoopParts& parts) {
  ForLoopEmitter emitter(tail, parts);
  switch (parts.mShape.mShape) {
    case ForShape::SingleValue:
      emitter.emitSingleValue();
      break;
    case ForShape::List:
      emitter.emitList();
      break;
    case ForShape::Range:
      emitter.emitRange();
      break;
    case ForShape::RunTime:
      emitter.emitRunTime();
      break;
  }
}

}  // namespace kint
