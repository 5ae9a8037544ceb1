/*
 * Compiles regular expressions into one deterministic scanner automaton whose edges are character
 * ranges. addRule() parses an expression into NFA fragments inside the shared mNfa, then stores
 * its start state and its accept record. build() joins all the stored starts by subset
 * construction, merges equivalent states and numbers the start state 0. The order of addRule()
 * calls matters: where several rules match the same text, the earliest one wins. A rejected
 * expression leaves the NFA as it was, so further rules can still be added.
 */
#include "LexerBuilder.h"

#include "language/parser/SSTableFormat.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace icegrammar {

namespace {

// Upper end for negated classes, '.' and case folding. Ranges written out in an expression may go
// beyond it through \x{...}.
constexpr uint32_t kByteMax = 0xFF;

using Intervals = std::vector<std::pair<uint32_t, uint32_t>>;

// Sorts the ranges and joins those that overlap or touch: 97-99, 98-98 and 100-102 become 97-102.
// The comparison is done in 64 bits because adding 1 to an end of 0xFFFFFFFF would wrap to 0 in
// 32.
Intervals normalise(Intervals in) {
  std::sort(in.begin(), in.end());
  Intervals out;
  for (const auto& range : in) {
    if (!out.empty() && uint64_t(range.first) <= uint64_t(out.back().second) + 1) {
      out.back().second = std::max(out.back().second, range.second);
    } else {
      out.push_back(range);
    }
  }
  return out;
}

// Returns the bytes outside the given ranges: 10-10 gives 0-9 and 11-255.
Intervals complementBytes(const Intervals& in) {
  Intervals out;
  uint32_t next = 0;
  for (const auto& range : normalise(in)) {
    if (range.first > kByteMax) break;
    if (range.first > next) out.push_back({next, range.first - 1});
    next = range.second + 1;
    // Nothing is left above this range. Leaving here also avoids using next after it wrapped to 0
    // for a range that ends at 0xFFFFFFFF.
    if (range.second >= kByteMax) return out;
  }
  if (next <= kByteMax) out.push_back({next, kByteMax});
  return out;
}

// Adds the other letter case of every letter the intervals hold.
Intervals foldCase(const Intervals& in) {
  Intervals out = in;
  for (const auto& range : in) {
    // The byte limit keeps the argument within what isupper() and islower() accept, and ends the
    // loop early for very wide ranges.
    for (uint32_t c = range.first; c <= range.second && c <= kByteMax; ++c) {
      if (std::isupper(int(c))) out.push_back({uint32_t(std::tolower(int(c))), uint32_t(std::tolower(int(c)))});
      if (std::islower(int(c))) out.push_back({uint32_t(std::toupper(int(c))), uint32_t(std::toupper(int(c)))});
    }
  }
  return normalise(out);
}

}  // namespace

// Recursive descent over one expression, building NFA fragments.
class LexerBuilder::Parser {
public:
  Parser(LexerBuilder& builder, const std::string& text, bool ignoreCase)
      : mBuilder(builder), mText(text), mIgnoreCase(ignoreCase) {}

  // Text can be left over after a valid expression, since a ')' without its '(' ends the
  // concatenation: "a)" fails with an unexpected ')' at 1.
  bool parse(Fragment& out, std::string& error) {
    if (!alternation(out)) {
      error = mError;
      return false;
    }
    if (mAt != mText.size()) {
      error = "unexpected '" + std::string(1, mText[mAt]) + "' at " + std::to_string(mAt);
      return false;
    }
    return true;
  }

private:
  bool fail(const std::string& message) {
    if (mError.empty()) mError = message + " at " + std::to_string(mAt);
    return false;
  }
  bool more() const { return mAt < mText.size(); }
  char peek() const { return mText[mAt]; }

  // The loosest binding level. A new start leads by empty edges to both sides and both ends lead
  // to a new end, so "a|b|c" nests to the left. Fragments hold state indexes, which stay valid
  // while mNfa grows.
  bool alternation(Fragment& out) {
    if (!concatenation(out)) return false;
    while (more() && peek() == '|') {
      ++mAt;
      Fragment right;
      if (!concatenation(right)) return false;
      Fragment joined{mBuilder.newState(), mBuilder.newState()};
      mBuilder.mNfa[joined.start].empty = {out.start, right.start};
      mBuilder.mNfa[out.end].empty.push_back(joined.end);
      mBuilder.mNfa[right.end].empty.push_back(joined.end);
      out = joined;
    }
    return true;
  }

  // Chains the parts with empty edges. At least one part is required, so "()" and "a|" are errors.
  bool concatenation(Fragment& out) {
    bool any = false;
    while (more() && peek() != '|' && peek() != ')') {
      Fragment next;
      if (!repetition(next)) return false;
      if (any) {
        mBuilder.mNfa[out.end].empty.push_back(next.start);
        out.end = next.end;
      } else {
        out = next;
        any = true;
      }
    }
    if (!any) return fail("empty expression");
    return true;
  }

  // Wraps the atom in a new start and end. '*' gets both the bypass and the way back, '+' has no
  // bypass and '?' has no way back. Operators stack, so "a+?" is an optional "a+" and not a lazy
  // match.
  bool repetition(Fragment& out) {
    if (!atom(out)) return false;
    while (more() && (peek() == '*' || peek() == '+' || peek() == '?')) {
      const char op = mText[mAt++];
      Fragment loop{mBuilder.newState(), mBuilder.newState()};
      mBuilder.mNfa[loop.start].empty.push_back(out.start);
      mBuilder.mNfa[out.end].empty.push_back(loop.end);
      if (op != '+') mBuilder.mNfa[loop.start].empty.push_back(loop.end);
      if (op != '?') mBuilder.mNfa[out.end].empty.push_back(out.start);
      out = loop;
    }
    return true;
  }

  // The caller has checked that a character is left and that it is neither '|' nor ')'.
  bool atom(Fragment& out) {
    Intervals set;
    const char c = mText[mAt];
    if (c == '(') {
      ++mAt;
      if (!alternation(out)) return false;
      if (!more() || peek() != ')') return fail("missing ')'");
      ++mAt;
      return true;
    }
    if (c == '*' || c == '+' || c == '?') return fail("nothing to repeat");
    if (c == '[') {
      if (!characterClass(set)) return false;
    } else if (c == '.') {
      ++mAt;
      set = complementBytes({{'\n', '\n'}});
    } else {
      uint32_t character = 0;
      if (!character32(character)) return false;
      set = {{character, character}};
    }
    if (mIgnoreCase) set = foldCase(set);
    out = {mBuilder.newState(), mBuilder.newState()};
    // Normalised ranges do not overlap, so the atom gets one edge for each separate stretch of
    // characters.
    for (const auto& range : normalise(set)) {
      mBuilder.mNfa[out.start].edges.push_back({range.first, range.second, out.end});
    }
    return true;
  }

  bool characterClass(Intervals& set) {
    ++mAt;  // '['
    bool negate = false;
    if (more() && peek() == '^') {
      negate = true;
      ++mAt;
    }
    // A ']' right after the opening bracket or the '^' is an ordinary member, so "[]a]" holds ']'
    // and 'a'.
    bool first = true;
    while (more() && (peek() != ']' || first)) {
      first = false;
      uint32_t low = 0;
      if (!character32(low)) return false;
      uint32_t high = low;
      // A '-' just before the closing bracket is an ordinary member too: "[a-]" holds 'a' and '-'.
      if (mAt + 1 < mText.size() && peek() == '-' && mText[mAt + 1] != ']') {
        ++mAt;
        if (!character32(high)) return false;
        if (high < low) return fail("reversed range");
      }
      set.push_back({low, high});
    }
    if (!more()) return fail("missing ']'");
    ++mAt;
    if (negate) set = complementBytes(set);
    // A negated class that covers all bytes, such as [^\x00-\xff], leaves nothing to match.
    if (set.empty()) return fail("empty class");
    return true;
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads one character or escape; the caller makes sure that one is left. Plain bytes go through
  // unsigned char so that values above 0x7F do not turn into huge numbers.
  bool character32(uint32_t& out) {
    const char c = mText[mAt++];
    if (c != '\\') {
      out = static_cast<unsigned char>(c);
      return true;
    }
    if (!more()) return fail("trailing backslash");
    const char e = mText[mAt++];
    switch (e) {
      case 'n': out = '\n'; return true;
      case 't': out = '\t'; return true;
      case 'r': out = '\r'; return true;
      case 'f': out = '\f'; return true;
      case 'v': out = '\v'; return true;
      case '0': out = 0; return true;
      case 'x': {
        uint64_t value = 0;
        if (more() && peek() == '{') {
          ++mAt;
          int digits = 0;
          while (more() && peek() != '}') {
            int v = hexValue(mText[mAt++]);
            // Eight hexadecimal digits are the most that fit in the 32-bit result.
            if (v < 0 || ++digits > 8) return fail("bad \\x{...}");
            value = value * 16 + uint64_t(v);
          }
          if (!more() || digits == 0) return fail("bad \\x{...}");
          ++mAt;
        } else {
          for (int i = 0; i < 2; ++i) {
            int v = more() ? hexValue(mText[mAt]) : -1;
            if (v < 0) return fail("bad \\xHH");
            ++mAt;
            value = value * 16 + uint64_t(v);
          }
        }
        out = uint32_t(value);
        return true;
      }
      default:
        // Letters and digits without a meaning here are refused, so "\d" is an error instead of a
        // silent 'd'. Punctuation stands for itself.
        if (std::isalnum(static_cast<unsigned char>(e))) return fail("unknown escape");
        out = static_cast<unsigned char>(e);
        return true;
    }
  }

  LexerBuilder& mBuilder;
  const std::string& mText;
  bool mIgnoreCase;
  size_t mAt = 0;
  std::string mError;
};

int LexerBuilder::newState() {
  mNfa.emplace_back();
  return int(mNfa.size()) - 1;
}

bool LexerBuilder::addRule(const std::string& expression, bool ignoreCase, const LexState& record,
                           std::string& error) {
  if (expression.empty()) {
    error = "empty expression";
    return false;
  }
  // A failed parse may already have added states, so both failure paths cut mNfa back to this
  // size.
  const size_t saved = mNfa.size();
  Fragment fragment{0, 0};
  Parser parser(*this, expression, ignoreCase);
  if (!parser.parse(fragment, error)) {
    mNfa.resize(saved);
    return false;
  }
  // A rule that matches the empty text would let the scanner stand still.
  for (int state : closure({fragment.start})) {
    if (state == fragment.end) {
      mNfa.resize(saved);
      error = "expression matches the empty text";
      return false;
    }
  }
  // The rule number is the index of its record, and it doubles as its priority in build().
  mNfa[fragment.end].rule = int(mRecords.size());
  mRuleStarts.push_back(fragment.start);
  LexState accepting = record;
  accepting.flags |= sstable::kFlagAccept;
  // The record serves as a template for accepting states; build() fills in the ranges.
  accepting.ranges.clear();
  mRecords.push_back(accepting);
  return true;
}

// Adds everything reachable over empty edges. The result is sorted because build() uses it as a
// map key, and equal sets must compare equal. Duplicates in the argument would remain, so build()
// removes them first.
std::vector<int> LexerBuilder::closure(std::vector<int> states) const {
  std::vector<bool> seen(mNfa.size(), false);
  std::vector<int> work = states;
  for (int s : states) seen[s] = true;
  while (!work.empty()) {
    int s = work.back();
    work.pop_back();
    for (int next : mNfa[s].empty) {
      if (!seen[next]) {
        seen[next] = true;
        states.push_back(next);
        work.push_back(next);
      }
    }
  }
  std::sort(states.begin(), states.end());
  return states;
}

LexList LexerBuilder::build() const {
  // Subset construction. Each DFA state is a closed set of NFA states; its
  // outgoing ranges are split at every bound of the edges leaving the set.
  struct DfaState {
    int rule = -1;
    std::vector<LexRange> ranges;
  };
  std::vector<DfaState> dfa;
  std::map<std::vector<int>, uint32_t> index;
  std::vector<std::vector<int>> sets;

  // Returns the number of a set of NFA states, creating the DFA state on first sight. sets and dfa
  // grow together, so one number indexes both.
  auto intern = [&](const std::vector<int>& set) -> uint32_t {
    auto found = index.find(set);
    if (found != index.end()) return found->second;
    const uint32_t id = uint32_t(sets.size());
    index.emplace(set, id);
    sets.push_back(set);
    DfaState state;
    for (int s : set) {
      const int rule = mNfa[s].rule;
      // If rules 0 and 3 both end in this set, rule 0 is kept.
      if (rule >= 0 && (state.rule < 0 || rule < state.rule)) state.rule = rule;
    }
    dfa.push_back(state);
    return id;
  };

  // The start set is interned first and therefore gets number 0. Without any rules it is empty,
  // and the result is a single state without ranges.
  intern(closure(mRuleStarts));
  for (uint32_t id = 0; id < sets.size(); ++id) {
    std::set<uint64_t> bounds;
    for (int s : sets[id]) {
      for (const Edge& edge : mNfa[s].edges) {
        bounds.insert(edge.low);
        // Each edge adds its low end and the value after its high end, in 64 bits so that
        // 0xFFFFFFFF does not wrap. Edges 97-122 and 105-105 give the cuts 97, 105, 106 and 123,
        // thus the pieces 97-104, 105-105 and 106-122.
        bounds.insert(uint64_t(edge.high) + 1);
      }
    }
    std::vector<uint64_t> cuts(bounds.begin(), bounds.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      const uint64_t low = cuts[i];
      const uint64_t high = cuts[i + 1] - 1;
      std::vector<int> targets;
      for (int s : sets[id]) {
        for (const Edge& edge : mNfa[s].edges) {
          if (edge.low <= low && high <= edge.high) targets.push_back(edge.target);
        }
      }
      // A piece without targets is a gap between edges, where the scanner has no move.
      if (targets.empty()) continue;
      std::sort(targets.begin(), targets.end());
      targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
      // Taken before dfa[id] is indexed, because intern() may grow dfa and move its elements.
      const uint32_t next = intern(closure(targets));
      dfa[id].ranges.push_back({uint32_t(low), uint32_t(high), next});
    }
  }

  // Minimisation by partition refinement: states start grouped by the rule
  // they accept and split until every group agrees on where each range goes.
  const size_t count = dfa.size();
  std::vector<int> group(count);
  // Adding 1 puts the states that accept nothing, whose rule is -1, in group 0.
  for (size_t s = 0; s < count; ++s) group[s] = dfa[s].rule + 1;
  for (;;) {
    std::map<std::vector<uint64_t>, int> signatures;
    std::vector<int> next(count);
    for (size_t s = 0; s < count; ++s) {
      // The signature begins with the state's current group, so a pass can split groups but never
      // merge them.
      std::vector<uint64_t> signature{uint64_t(group[s])};
      uint64_t low = 0, high = 0;
      int target = -1;
      auto flush = [&]() {
        if (target < 0) return;
        signature.push_back(low);
        signature.push_back(high);
        signature.push_back(uint64_t(target));
      };
      for (const LexRange& range : dfa[s].ranges) {
        const int g = group[range.next];
        // Touching ranges into the same group count as one. Otherwise 97-104 and 105-122 would
        // look different from 97-122 even though they lead to the same place.
        if (target == g && uint64_t(range.low) == high + 1) {
          high = range.high;
        } else {
          flush();
          low = range.low;
          high = range.high;
          target = g;
        }
      }
      flush();
      auto inserted = signatures.emplace(signature, int(signatures.size()));
      next[s] = inserted.first->second;
    }
    // Groups only split, so an unchanged count means that no group was divided in this pass.
    const bool stable = signatures.size() == std::set<int>(group.begin(), group.end()).size();
    group = next;
    if (stable) break;
  }

  // Number the groups with the start state's group first.
  std::map<int, uint32_t> number;
  number[group[0]] = 0;
  // emplace() leaves a group that already has a number alone, so the numbers run without gaps in
  // order of first appearance.
  for (size_t s = 0; s < count; ++s) number.emplace(group[s], uint32_t(number.size()));
  LexList list;
  list.states.resize(number.size());
  std::vector<bool> done(number.size(), false);
  for (size_t s = 0; s < count; ++s) {
    const uint32_t id = number[group[s]];
    if (done[id]) continue;
    done[id] = true;
    LexState& out = list.states[id];
    // The first state met stands for its whole group, since all members agree on rule and targets.
    // The record is copied before the ranges are added, as the assignment replaces the entire
    // state.
    if (dfa[s].rule >= 0) out = mRecords[size_t(dfa[s].rule)];
    for (const LexRange& range : dfa[s].ranges) {
      const uint32_t target = number[group[range.next]];
      // Ranges that led to different states may now lead to the same group, so neighbours are
      // joined to keep the table short.
      if (!out.ranges.empty() && out.ranges.back().next == target &&
          uint64_t(out.ranges.back().high) + 1 == range.low) {
        out.ranges.back().high = range.high;
      } else {
        out.ranges.push_back({range.low, range.high, target});
      }
    }
  }
  return list;
}

}  // namespace icegrammar
