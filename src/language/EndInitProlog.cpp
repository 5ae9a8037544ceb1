#include "language/EndInitProlog.h"

EndInitProlog::~EndInitProlog() = default;
