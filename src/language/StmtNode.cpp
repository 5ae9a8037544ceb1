/*
 * Gives the statement base its destructor; its other defaults are inline.
 */
#include "language/StmtNode.h"

StmtNode::~StmtNode() = default;
