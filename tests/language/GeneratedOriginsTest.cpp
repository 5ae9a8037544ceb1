#include "language/GeneratedOrigins.h"

#include <gtest/gtest.h>

#include <string>

// A message about a generated line names the entry that made it: the
// line's own comment, else the comment of the sub it stands in, else none.
TEST(GeneratedOrigins, AMessageIsPlacedAtTheEntryOfItsLineOrOfItsSub) {
  const std::string source =
      "class Car\n"                                                   // 1
      "  qv_c1 as Relay  '@ Car.wst(9): component Gate1\n"            // 2
      "  sub qv_w1()  '@ Car.wst(30): wire Wire1\n"                   // 3
      "    call qv_c1.ping()\n"                                       // 4
      "  end sub\n"                                                   // 5
      "  function loadComponents(vehicleID as integer) as boolean\n"  // 6
      "    qv_ok = \"it's '@ no origin\"\n"                           // 7
      "  end function\n"                                              // 8
      "end class\n";
  const std::string messages =
      "Car.ice(2): a\n"
      "Car.ice(4): b\n"
      "Car.ice(7): c\n"
      "Other.ice(4): d\n"
      "Car.ice(99): e\n";
  EXPECT_EQ(nameGeneratedOrigins(messages, "Car.ice", source),
            "Car.wst(9): component Gate1: Car.ice(2): a\n"
            "Car.wst(30): wire Wire1: Car.ice(4): b\n"
            "Car.ice(7): c\n"
            "Other.ice(4): d\n"
            "Car.ice(99): e\n");
  // A source the template did not write is left alone.
  EXPECT_EQ(nameGeneratedOrigins(messages, "Car.ice", "class Car\nend class\n"), messages);
}
