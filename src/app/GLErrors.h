#ifndef QV_APP_GLERRORS_H
#define QV_APP_GLERRORS_H

#include <string>

// The OpenGL error check drawing code calls between its steps, with a label
// naming the place ("draw line 129"): one queued GL error per call, written
// to the log while the letter 'e' is enabled. Nothing without a GL context,
// and nothing (not even glGetError) while GL error checking is off.
void printGLErrors(const std::string& label);

// The label of a check point: the module's base name, " line " and the
// line number ("draw line 129").
std::string glCheckPoint(const char* module, int line);

// The readable text of an OpenGL error code.
std::string glErrorName(unsigned code);

#endif
