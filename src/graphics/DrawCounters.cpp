/*
 * Holds one shared set of drawing counts, built on first use. Callers change it through the
 * returned reference, the getters read it, and a reset assigns a fresh set.
 */
#include "graphics/DrawCounters.h"

DrawCounters& drawCounters() {
  static DrawCounters counters;
  return counters;
}

void resetDrawCounters() { drawCounters() = DrawCounters(); }
int getTrianglesDrawn() { return drawCounters().trianglesDrawn; }
int getQuadsDrawn() { return drawCounters().quadsDrawn; }
int getPolysDrawn() { return drawCounters().polysDrawn; }
int getTrianglesConsidered() { return drawCounters().trianglesConsidered; }
int getQuadsConsidered() { return drawCounters().quadsConsidered; }
int getPolysConsidered() { return drawCounters().polysConsidered; }
