#ifndef QV_MATCH_MATCHCHECKS_H
#define QV_MATCH_MATCHCHECKS_H

// A check that data or input can fail: logged as an error line naming the
// place and the condition, and the caller goes on.
void reportFailedCheck(const char* where, const char* condition);

#endif
