#ifndef QV_TOOLS_ICEGRAMMAR_TABLEIMAGE_H
#define QV_TOOLS_ICEGRAMMAR_TABLEIMAGE_H

// The contents of the two grammar table files before they become bytes:
// what the builders produce, what the writer lays out, and what a test
// assembles by hand.

#include "language/parser/SSLexExpressionList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace icegrammar {

struct LexRange {
  uint32_t low = 0;
  uint32_t high = 0;
  uint32_t next = 0;
};

// A state's record as the runtime reads it, and its transitions.
struct LexState : SSLexExpressionList::Record {
  std::vector<LexRange> ranges;  // ascending, not overlapping
};

// One DFA; state 0 is the start state.
struct LexList {
  std::vector<LexState> states;
};

struct LexKeyword {
  int32_t token = 0;
  bool ignoreCase = true;
  std::string text;
  int32_t alias = 0;
};

struct LexTableImage {
  std::vector<LexList> lists;
  std::vector<std::vector<LexKeyword>> keywordTables;
};

struct ParseEntry {
  uint32_t word = 0;    // action or goto word
  uint32_t symbol = 0;  // token or nonterminal number
};

struct ParseRow {
  uint32_t flags = 0;
  std::vector<ParseEntry> actions;
  std::vector<ParseEntry> gotos;
  bool hasError = false;  // sets the row flag and writes the error entry
  uint32_t errorState = 0;
};

struct ParseProduction {
  uint32_t length = 0;
  uint32_t symbol = 0;
};

struct ParseTableImage {
  uint32_t format = 0x53535943;  // "CYSS"
  std::vector<ParseRow> rows;
  std::vector<ParseProduction> productions;
  std::vector<LexList> lookaheads;
};

}  // namespace icegrammar

#endif
