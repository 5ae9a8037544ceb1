// The text-model handle: the model it picks for the grid it is made with.

#include "gui/TextBox.h"
#include "gui/TextBoxEditField.h"
#include "gui/TextBoxPeer.h"
#include "gui/TextBoxWrapped.h"

#include <gtest/gtest.h>

// With one row the wrap flag has no effect, and a later setHeight(4) is ignored: the model stays
// one row high.
TEST(TextBoxPeer, OneRowMakesASingleLineModelWhateverTheWrapFlag) {
  for (bool wrap : {true, false}) {
    TextBoxPeer peer(1, 30, wrap);
    ASSERT_NE(dynamic_cast<const TextBoxEditField*>(&peer.impl()), nullptr);
    EXPECT_EQ(peer.getWidth(), 30);
    peer.setHeight(4);
    EXPECT_EQ(peer.getHeight(), 1);
  }
}

TEST(TextBoxPeer, MoreRowsMakeAWrappingModelOnlyWhenAskedFor) {
  TextBoxPeer wrapped(5, 30, true);
  EXPECT_NE(dynamic_cast<const TextBoxWrapped*>(&wrapped.impl()), nullptr);
  TextBoxPeer plain(5, 30, false);
  EXPECT_NE(dynamic_cast<const TextBox*>(&plain.impl()), nullptr);
  // The cast to TextBox alone could not rule out a wrapping subclass, so this second check is what
  // tells the plain model apart.
  EXPECT_EQ(dynamic_cast<const TextBoxWrapped*>(&plain.impl()), nullptr);
  EXPECT_EQ(plain.getHeight(), 5);
  EXPECT_EQ(plain.getWidth(), 30);
}

TEST(TextBoxPeer, CallsReachTheModel) {
  TextBoxPeer peer(3, 8, true);
  peer.setText("hello world");
  EXPECT_EQ(peer.rowCount(), 2);
  // The wrap keeps the blank on row 0, then writes a soft break; row 1 is padded from five
  // characters to the view's eight.
  EXPECT_EQ(peer.getText(), "hello \rworld\n");
  EXPECT_EQ(peer.getVisibleRowText(1), "world   ");
  peer.setCursor(0, 0);
  peer.setSelecting(true);
  // The anchor stays at column 0 while selecting is on.
  peer.moveCursor(0, 5);
  EXPECT_EQ(peer.getSelectedText(), "hello");
  peer.setSelecting(false);
  EXPECT_EQ(peer.getSelectedText(), "");
}
