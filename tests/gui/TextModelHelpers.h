/*
 * Turns the state of a text box model into plain vectors, pairs and strings, so that a test can
 * compare it with a literal in one expectation. The rows are copies, so later edits of the model
 * leave them alone.
 */
#ifndef QV_TESTS_GUI_TEXTMODELHELPERS_H
#define QV_TESTS_GUI_TEXTMODELHELPERS_H

#include "gui/TextBox.h"
#include "gui/TextBoxPeerImpl.h"

#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using Rows = std::vector<std::string>;
using CursorAt = std::pair<int, int>;

inline Rows rowsOf(const TextBox& model) { return Rows(model.rows().begin(), model.rows().end()); }
inline Rows colorRowsOf(const TextBox& model) { return Rows(model.colorRows().begin(), model.colorRows().end()); }

inline CursorAt cursorOf(const TextBoxPeerImpl& model) {
  CursorAt at;
  model.getCursor(&at.first, &at.second);
  return at;
}

// A colour row written as digits, one per byte: "115" for {1, 1, 5}.
inline std::string indices(const std::string& digits) {
  std::string bytes;
  // Only the characters 0 to 9 give the index they show.
  for (char d : digits) bytes += static_cast<char>(d - '0');
  return bytes;
}

}  // namespace qvtest

#endif
