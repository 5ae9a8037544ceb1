#ifndef QV_TESTS_WIRING_GAMECATALOGUE_H
#define QV_TESTS_WIRING_GAMECATALOGUE_H

#include "support/PrototypeTable.h"

#include <string>
#include <vector>

namespace qvtest {

// Fills the catalogue with every component class of the game folder, as the
// catalogue bricks fill it: the properties and events each compiled class
// answers, and for a physical one its model's footprint. The classes are
// read as "Components/Physical/<name>.vmf" and "Components/Logical/<name>.vmf"
// of the program directory (the names those of data/Components/); classes
// that are no component (projectiles, shared data) are left out. Answers
// the names of the classes taken, physical ones first; a class that cannot
// be read is a test failure. The world is made if there is none (the
// caller frees it).
std::vector<std::string> readGameCatalogue(PrototypeTable& catalog);

}  // namespace qvtest

#endif
