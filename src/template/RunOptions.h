#ifndef QV_TEMPLATE_RUNOPTIONS_H
#define QV_TEMPLATE_RUNOPTIONS_H

#include <cstdint>

namespace kint {

// The option letters of the run (each turns on one trace to the trace
// stream: 'c' compile, 'e' enter, 'g' emit, 's' symbol tables, 'u' opcode
// chains, 'X' and 'x' expressions). The interpreter keeps its own copy.
void setOptionLetters(const char* letters);
bool hasOption(char letter);

// The trace level set by the trace built-in: above 0 each node is dumped
// before it runs, from 2 on the top of the value stack too.
uint16_t traceLevel();
void setTraceLevel(uint16_t level);

// The run level: the highest level given to the warning or abort built-ins
// since the run began.
int32_t runLevel();
void setRunLevel(int32_t level);

}  // namespace kint

#endif
