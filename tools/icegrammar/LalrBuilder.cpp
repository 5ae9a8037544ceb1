/*
 * Builds a parse table, a readable listing and a list of conflicts from a grammar, or a list of
 * errors when the grammar cannot be used. A Construction serves one build, and run() calls its
 * phases in a fixed order because each reads members that earlier ones filled. check() groups the
 * productions by left-hand side, the terminal numbering fixes the width of the lookahead sets, and
 * FIRST sets feed the closures. The states must all exist before lookaheads can flow between them.
 * Errors stop the build before any table is made, while conflicts are recorded and the table is
 * still completed.
 */
#include "LalrBuilder.h"

#include "language/parser/SSTableFormat.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace icegrammar {

namespace {

using Item = std::pair<uint32_t, uint32_t>;  // production, dot

// A set of small integers packed into 64-bit words. Indexes are not checked, and merge() walks
// this set's own words, so both sides must be built with the same size. A size of 70 takes (70 +
// 63) / 64 = 2 words, and member 65 is bit 1 of word 1.
class Bits {
public:
  explicit Bits(size_t size = 0) : mWords((size + 63) / 64, 0) {}
  bool test(size_t i) const { return (mWords[i / 64] >> (i % 64)) & 1; }
  void set(size_t i) { mWords[i / 64] |= uint64_t(1) << (i % 64); }
  void reset(size_t i) { mWords[i / 64] &= ~(uint64_t(1) << (i % 64)); }
  // The result tells whether a new member arrived. The fixpoint loops below use it to decide
  // whether another pass is needed.
  bool merge(const Bits& other) {
    bool changed = false;
    for (size_t w = 0; w < mWords.size(); ++w) {
      uint64_t next = mWords[w] | other.mWords[w];
      changed |= next != mWords[w];
      mWords[w] = next;
    }
    return changed;
  }

private:
  std::vector<uint64_t> mWords;
};

// One LR(0) state, identified by its kernel alone. The kernel stays sorted, because it is the
// lookup key in buildStates() and kernelIndex() searches it by halves. lookaheads runs parallel to
// kernel and is sized only once all states are known.
struct State {
  std::vector<Item> kernel;
  std::map<int, uint32_t> transitions;  // symbol -> state
  std::vector<Bits> lookaheads;         // one per kernel item
};

class Construction {
public:
  explicit Construction(const Grammar& grammar) : g(grammar) {}

  LalrResult run() {
    LalrResult result;
    if (!check(result)) return result;
    denseTerminals();
    computeFirst();
    buildStates();
    computeLookaheads();
    buildTable(result);
    return result;
  }

private:
  const std::vector<int>& rhs(uint32_t p) const { return g.productions()[p].rhs; }
  bool isTerminal(int s) const { return g.symbol(s).terminal; }

  // Gathers all the errors instead of stopping at the first, and fills byLhs for the closures on
  // the way. A negative left-hand side marks a production number that was never defined.
  bool check(LalrResult& result) {
    const auto& productions = g.productions();
    if (g.start() < 0) result.errors.push_back("no start symbol");
    byLhs.assign(g.symbols().size(), {});
    for (uint32_t p = 0; p < productions.size(); ++p) {
      if (productions[p].lhs < 0) {
        result.errors.push_back("production " + std::to_string(p) + " is missing");
        continue;
      }
      byLhs[size_t(productions[p].lhs)].push_back(p);
      for (int s : productions[p].rhs) {
        if (g.symbol(s).pseudo) result.errors.push_back(g.describe(p) + ": '" + g.symbol(s).name + "' is a precedence name");
      }
    }
    // This needs a second pass: a nonterminal may be used before its own productions come, so
    // byLhs must be complete first.
    for (uint32_t p = 0; p < productions.size(); ++p) {
      if (productions[p].lhs < 0) continue;
      for (int s : productions[p].rhs) {
        if (!isTerminal(s) && byLhs[size_t(s)].empty()) {
          result.errors.push_back("'" + g.symbol(s).name + "' has no productions");
        }
      }
    }
    // A nonterminal without productions is reported at each use, so sorting brings the equal
    // messages together for unique() to drop.
    std::sort(result.errors.begin(), result.errors.end());
    result.errors.erase(std::unique(result.errors.begin(), result.errors.end()), result.errors.end());
    return result.errors.empty();
  }

  // Gives real terminals consecutive bit numbers, leaving -1 for nonterminals and precedence
  // names. One extra bit, the marker, follows them: with 40 terminals the bits are 0 to 39, the
  // marker is 40 and sets are 41 wide.
  void denseTerminals() {
    dense.assign(g.symbols().size(), -1);
    for (size_t s = 0; s < g.symbols().size(); ++s) {
      if (g.symbol(int(s)).terminal && !g.symbol(int(s)).pseudo) {
        dense[s] = int(terminals.size());
        terminals.push_back(int(s));
      }
    }
    marker = terminals.size();
    bitCount = terminals.size() + 1;
  }

  // Finds by repeated passes which terminals can begin each symbol and which symbols can vanish.
  // Terminals start with themselves. The sets only grow, so a pass that changes nothing ends the
  // work.
  void computeFirst() {
    const size_t n = g.symbols().size();
    nullable.assign(n, false);
    first.assign(n, Bits(bitCount));
    for (size_t s = 0; s < n; ++s) {
      if (dense[s] >= 0) first[s].set(size_t(dense[s]));
    }
    for (bool changed = true; changed;) {
      changed = false;
      for (const GrammarProduction& p : g.productions()) {
        if (p.lhs < 0) continue;
        bool allNullable = true;
        for (int s : p.rhs) {
          changed |= first[size_t(p.lhs)].merge(first[size_t(s)]);
          // Symbols after one that cannot vanish add nothing to the beginning. An empty right-hand
          // side never gets here, so allNullable stays true and its left-hand side becomes
          // nullable.
          if (!nullable[size_t(s)]) {
            allNullable = false;
            break;
          }
        }
        if (allNullable && !nullable[size_t(p.lhs)]) {
          nullable[size_t(p.lhs)] = true;
          changed = true;
        }
      }
    }
  }

  // FIRST of the symbols after position, plus the lookahead when they can
  // all vanish.
  Bits firstOfRest(uint32_t p, uint32_t from, const Bits& lookahead) const {
    Bits out(bitCount);
    for (uint32_t i = from; i < rhs(p).size(); ++i) {
      out.merge(first[size_t(rhs(p)[i])]);
      if (!nullable[size_t(rhs(p)[i])]) return out;
    }
    // Reached also when nothing follows the position, in which case the result is just the
    // lookahead.
    out.merge(lookahead);
    return out;
  }

  // Adds the items at dot 0 for each nonterminal that stands after a dot, without lookaheads. The
  // list grows while it is walked, hence the index and the copied item: a reference into items
  // could dangle after push_back. A nonterminal is expanded once, however many items lead to it.
  std::vector<Item> closure0(const std::vector<Item>& kernel) const {
    std::vector<Item> items = kernel;
    std::set<int> added;
    for (size_t i = 0; i < items.size(); ++i) {
      const auto [p, dot] = items[i];
      if (dot >= rhs(p).size()) continue;
      const int next = rhs(p)[dot];
      if (isTerminal(next) || !added.insert(next).second) continue;
      for (uint32_t q : byLhs[size_t(next)]) items.push_back({q, 0});
    }
    return items;
  }

  // The closure with lookaheads. An item goes back on the work list whenever its set grows,
  // because the items derived from it may then need more lookaheads too.
  std::map<Item, Bits> closure1(const std::vector<std::pair<Item, Bits>>& kernel) const {
    std::map<Item, Bits> items;
    std::vector<Item> work;
    for (const auto& [item, la] : kernel) {
      auto inserted = items.emplace(item, Bits(bitCount));
      inserted.first->second.merge(la);
      work.push_back(item);
    }
    while (!work.empty()) {
      const Item item = work.back();
      work.pop_back();
      const auto [p, dot] = item;
      if (dot >= rhs(p).size()) continue;
      const int next = rhs(p)[dot];
      if (isTerminal(next)) continue;
      const Bits la = firstOfRest(p, dot + 1, items.at(item));
      for (uint32_t q : byLhs[size_t(next)]) {
        auto inserted = items.emplace(Item{q, 0}, Bits(bitCount));
        // merge() must run even for a new item, so it comes first. The second test queues a new
        // item whose lookahead set is empty, for which merge() reports no change.
        if (inserted.first->second.merge(la) || inserted.second) work.push_back({q, 0});
      }
    }
    return items;
  }

  // Walks the states in the order they are found, adding new ones at the end until none is left
  // unvisited. The state number is also the row number in the finished table.
  void buildStates() {
    std::map<std::vector<Item>, uint32_t> index;
    // State 0 holds production 0 with the dot before its first symbol, so production 0 has to be
    // the one that derives the whole input.
    states.push_back(State{{{0, 0}}, {}, {}});
    index[states[0].kernel] = 0;
    for (uint32_t s = 0; s < states.size(); ++s) {
      std::map<int, std::vector<Item>> moves;
      for (const Item& item : closure0(states[s].kernel)) {
        if (item.second < rhs(item.first).size()) {
          moves[rhs(item.first)[item.second]].push_back({item.first, item.second + 1});
        }
      }
      for (auto& [symbol, kernel] : moves) {
        // The same items can be met in a different order from another state. Without sorting they
        // would give a different key and a duplicate state.
        std::sort(kernel.begin(), kernel.end());
        auto found = index.find(kernel);
        uint32_t target;
        if (found == index.end()) {
          target = uint32_t(states.size());
          index[kernel] = target;
          states.push_back(State{kernel, {}, {}});
        } else {
          target = found->second;
        }
        states[s].transitions[symbol] = target;
      }
    }
    for (State& state : states) state.lookaheads.assign(state.kernel.size(), Bits(bitCount));
  }

  // The item must be in the kernel: for an absent one, lower_bound gives only the place where it
  // would be inserted.
  uint32_t kernelIndex(const State& state, const Item& item) const {
    return uint32_t(std::lower_bound(state.kernel.begin(), state.kernel.end(), item) - state.kernel.begin());
  }

  // Closes each kernel item alone, with the marker as its only lookahead. Real terminals that show
  // up in the closure arise there and go straight to the target item. Where the marker survives,
  // the kernel item's own lookaheads pass through, and a link records that path for the
  // propagation below.
  void computeLookaheads() {
    struct Link {
      uint32_t state, item;
    };
    std::vector<std::vector<std::vector<Link>>> links(states.size());
    for (uint32_t s = 0; s < states.size(); ++s) {
      links[s].resize(states[s].kernel.size());
      for (uint32_t k = 0; k < states[s].kernel.size(); ++k) {
        Bits probe(bitCount);
        probe.set(marker);
        for (const auto& [item, la] : closure1({{states[s].kernel[k], probe}})) {
          const auto [p, dot] = item;
          if (dot >= rhs(p).size()) continue;
          const uint32_t target = states[s].transitions.at(rhs(p)[dot]);
          const uint32_t ti = kernelIndex(states[target], {p, dot + 1});
          Bits spontaneous = la;
          // The marker is not a terminal and must stay out of the stored sets.
          spontaneous.reset(marker);
          states[target].lookaheads[ti].merge(spontaneous);
          if (la.test(marker)) links[s][k].push_back({target, ti});
        }
      }
    }
    // The start item can be followed only by the end of input. This is the one lookahead put in by
    // hand, and the links carry it onward.
    states[0].lookaheads[0].set(size_t(dense[size_t(g.endOfInput())]));
    for (bool changed = true; changed;) {
      changed = false;
      for (uint32_t s = 0; s < states.size(); ++s) {
        for (uint32_t k = 0; k < states[s].kernel.size(); ++k) {
          for (const Link& link : links[s][k]) {
            changed |= states[link.state].lookaheads[link.item].merge(states[s].lookaheads[k]);
          }
        }
      }
    }
  }

  // Turns each state into a row of actions and gotos and writes the same row to the listing.
  // Symbols are indexes into the grammar up to here, while the table stores their declared
  // numbers.
  void buildTable(LalrResult& result) {
    using namespace sstable;
    ParseTableImage& table = result.table;
    const auto& productions = g.productions();
    table.productions.resize(productions.size());
    for (uint32_t p = 0; p < productions.size(); ++p) {
      table.productions[p] = {uint32_t(rhs(p).size()), uint32_t(g.symbol(productions[p].lhs).number)};
    }
    std::vector<bool> reduced(productions.size(), false);
    std::ostringstream listing;
    const int eof = g.endOfInput();

    for (uint32_t s = 0; s < states.size(); ++s) {
      const State& state = states[s];
      std::vector<std::pair<Item, Bits>> kernel;
      for (uint32_t k = 0; k < state.kernel.size(); ++k) kernel.push_back({state.kernel[k], state.lookaheads[k]});
      // The kernel is not enough to find the reductions: a production with an empty right-hand
      // side is complete at dot 0 and appears only in the closure.
      const std::map<Item, Bits> items = closure1(kernel);

      listing << "state " << s << "\n";
      for (const auto& [item, la] : kernel) listing << "    " << itemText(item, la) << "\n";

      // Reductions per terminal.
      std::map<int, std::vector<uint32_t>> reductions;
      for (const auto& [item, la] : items) {
        if (item.second != rhs(item.first).size()) continue;
        for (size_t t = 0; t < terminals.size(); ++t) {
          if (la.test(t)) reductions[terminals[t]].push_back(item.first);
        }
      }

      ParseRow row;
      std::set<uint32_t> refused;  // tokens made errors by non-associativity
      bool listingDefault = false;
      for (int terminal : terminals) {
        auto shift = state.transitions.find(terminal);
        std::vector<uint32_t> reduces = reductions[terminal];
        std::sort(reduces.begin(), reduces.end());
        // A shift on the error token is kept in the row's own fields, not among the actions, and
        // reductions on that token are left out.
        if (terminal == g.errorToken()) {
          if (shift != state.transitions.end()) {
            row.hasError = true;
            row.errorState = shift->second;
          }
          continue;
        }
        const std::string& name = g.symbol(terminal).name;
        if (reduces.size() > 1) {
          std::string text = "reduce/reduce on '" + name + "':";
          for (uint32_t p : reduces) text += " [" + std::to_string(p) + "] " + g.describe(p) + ";";
          result.conflicts.push_back({s, text});
          reduces.resize(1);  // the lowest production number, as a table must hold one
        }
        uint32_t word = 0;
        if (shift != state.transitions.end() && !reduces.empty()) {
          Assoc assoc = Assoc::None;
          // With a rule at level 1 and a token at level 2 the token is shifted; with the levels
          // swapped the rule is reduced. At equal levels Right shifts, Left reduces and anything
          // else makes the token an error. Level 0 means that no precedence was given, so the
          // conflict is reported and the shift is kept.
          const int ruleLevel = g.productionPrecedence(reduces[0], assoc);
          const int tokenLevel = g.symbol(terminal).precedence;
          if (ruleLevel == 0 || tokenLevel == 0) {
            result.conflicts.push_back({s, "shift/reduce on '" + name + "': [" + std::to_string(reduces[0]) + "] " +
                                               g.describe(reduces[0])});
            word = kActShift | shift->second;
          } else if (tokenLevel > ruleLevel || (tokenLevel == ruleLevel && assoc == Assoc::Right)) {
            word = kActShift | shift->second;
          } else if (tokenLevel < ruleLevel || assoc == Assoc::Left) {
            word = kActReduce | reduces[0];
          } else {
            // Remembered so that the default reduction does not fill this gap again.
            refused.insert(uint32_t(g.symbol(terminal).number));
            continue;  // non-associative: an error here
          }
        } else if (shift != state.transitions.end()) {
          word = kActShift | shift->second;
        } else if (!reduces.empty()) {
          // Completing production 0 at the end of input means that the whole text has been read,
          // so it becomes the accept action.
          word = (reduces[0] == 0 && terminal == eof) ? kActAccept : kActReduce | reduces[0];
        } else {
          continue;
        }
        // Only reductions that survive the conflict rules count. A production that loses in every
        // state ends up in unusedProductions.
        if (word & kActReduce) reduced[word & kActValueMask] = true;
        row.actions.push_back({word, uint32_t(g.symbol(terminal).number)});
      }
      // Must come before the sort, as it appends its entries at the end of the row.
      addDefaultReduction(row, refused, listingDefault);
      std::sort(row.actions.begin(), row.actions.end(),
                [](const ParseEntry& a, const ParseEntry& b) { return a.symbol < b.symbol; });
      for (const auto& [symbol, target] : state.transitions) {
        if (!isTerminal(symbol)) row.gotos.push_back({target, uint32_t(g.symbol(symbol).number)});
      }
      std::sort(row.gotos.begin(), row.gotos.end(),
                [](const ParseEntry& a, const ParseEntry& b) { return a.symbol < b.symbol; });

      for (const ParseEntry& entry : row.actions) {
        listing << "    " << tokenName(int32_t(entry.symbol)) << " -> " << actionText(entry.word) << "\n";
      }
      if (listingDefault) listing << "    (reduces by default)\n";
      if (row.hasError) listing << "    error -> shift " << row.errorState << "\n";
      for (const ParseEntry& entry : row.gotos) {
        listing << "    " << nonterminalName(entry.symbol) << " -> goto " << entry.word << "\n";
      }
      listing << "\n";
      table.rows.push_back(row);
    }
    // Production 0 is left out because it ends in the accept action, not in a reduction.
    for (uint32_t p = 1; p < productions.size(); ++p) {
      if (!reduced[p]) result.unusedProductions.push_back(p);
    }
    result.listing = listing.str();
  }

  // Extends a row whose actions all reduce by the same production to the remaining terminals. If a
  // row reduces by 12 on two tokens, the others get reduce 12 as well, except the error token and
  // the refused ones. Here 0 means that no production was found, which covers an empty row.
  void addDefaultReduction(ParseRow& row, const std::set<uint32_t>& refused, bool& added) const {
    using namespace sstable;
    uint32_t production = 0;
    for (const ParseEntry& entry : row.actions) {
      if (!(entry.word & kActReduce)) return;  // a shift or the accept
      const uint32_t p = entry.word & kActValueMask;
      if (production != 0 && p != production) return;
      production = p;
    }
    if (production == 0 || g.productions()[production].exact) return;
    std::set<uint32_t> present;
    for (const ParseEntry& entry : row.actions) present.insert(entry.symbol);
    for (int terminal : terminals) {
      if (terminal == g.errorToken()) continue;
      const uint32_t token = uint32_t(g.symbol(terminal).number);
      if (present.count(token) || refused.count(token)) continue;
      row.actions.push_back({kActReduce | production, token});
    }
    added = true;
  }

  // The loop runs one step past the last symbol so that a dot at the end is printed too:
  // production 5 with two symbols and dot 2 reads "[5] stmt: a b ." before its lookaheads.
  std::string itemText(const Item& item, const Bits& la) const {
    const GrammarProduction& p = g.productions()[item.first];
    std::string text = "[" + std::to_string(item.first) + "] " + g.symbol(p.lhs).name + ":";
    for (uint32_t i = 0; i <= p.rhs.size(); ++i) {
      if (i == item.second) text += " .";
      if (i < p.rhs.size()) text += " " + g.symbol(p.rhs[i]).name;
    }
    text += "   {";
    bool firstName = true;
    for (size_t t = 0; t < terminals.size(); ++t) {
      if (!la.test(t)) continue;
      text += (firstName ? "" : " ") + g.symbol(terminals[t]).name;
      firstName = false;
    }
    return text + "}";
  }

  // Rows hold token numbers and not symbol indexes, so the name has to be searched for; an unknown
  // number is printed as it is.
  std::string tokenName(int32_t token) const {
    for (int t : terminals) {
      if (g.symbol(t).number == token) return g.symbol(t).name;
    }
    return std::to_string(token);
  }

  std::string nonterminalName(uint32_t number) const {
    for (const GrammarSymbol& symbol : g.symbols()) {
      if (!symbol.terminal && uint32_t(symbol.number) == number) return symbol.name;
    }
    return std::to_string(number);
  }

  static std::string actionText(uint32_t word) {
    using namespace sstable;
    const uint32_t value = word & kActValueMask;
    if (word & kActShift) return "shift " + std::to_string(value);
    if (word & kActReduce) return "reduce " + std::to_string(value);
    if (word & kActAccept) return "accept";
    return "error";
  }

  const Grammar& g;
  // Production numbers by the symbol index of their left-hand side.
  std::vector<std::vector<uint32_t>> byLhs;
  // Symbol index to lookahead bit; terminals is the way back.
  std::vector<int> dense;
  std::vector<int> terminals;
  size_t marker = 0;
  size_t bitCount = 0;
  std::vector<bool> nullable;
  std::vector<Bits> first;
  std::vector<State> states;
};

}  // namespace

// Each call works on a fresh Construction, so build() keeps no state between calls.
LalrResult LalrBuilder::build() const { return Construction(mGrammar).run(); }

}  // namespace icegrammar
