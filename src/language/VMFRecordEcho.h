#ifndef QV_LANGUAGE_VMFRECORDECHO_H
#define QV_LANGUAGE_VMFRECORDECHO_H

#include <string>

// The class cache readers' echo of a record: one log line without indent,
// only while log letter 'v' is enabled.
bool vmfEchoEnabled();
void vmfEcho(const std::string& line);

#endif
