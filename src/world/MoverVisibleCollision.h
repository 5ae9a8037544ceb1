#ifndef QV_WORLD_MOVERVISIBLECOLLISION_H
#define QV_WORLD_MOVERVISIBLECOLLISION_H

class CollisionData;
class Moving;
class Visible;

// One mover against one visible: false unless both are collidable and of
// different hierarchies (top nodes); otherwise the visible's primitives
// against the mover's box, which fills the data.
bool testMoverAgainstVisible(Moving* mover, Visible* visible, CollisionData& data);

// The test, the mover's response and the record of the collision (mover
// first). needsAnotherPass tells whether the response wants the pair tested
// again.
bool collideMoverWithVisible(Moving* mover, Visible* visible, bool& needsAnotherPass);

#endif
