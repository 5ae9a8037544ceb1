#ifndef QV_GRAPHICS_DRAWCOUNTERS_H
#define QV_GRAPHICS_DRAWCOUNTERS_H

// The per-frame counters of mesh drawing: faces handed to GL and faces
// looked at (culled ones included). The frame drawers zero them once a
// frame; they only grow in between.
struct DrawCounters {
  int trianglesDrawn = 0;
  int quadsDrawn = 0;
  int polysDrawn = 0;
  int trianglesConsidered = 0;
  int quadsConsidered = 0;
  int polysConsidered = 0;
};

DrawCounters& drawCounters();
void resetDrawCounters();
int getTrianglesDrawn();
int getQuadsDrawn();
int getPolysDrawn();
int getTrianglesConsidered();
int getQuadsConsidered();
int getPolysConsidered();

#endif
