#include "vm/VmCode.h"

VmCodeBase::~VmCodeBase() = default;

VmCode::~VmCode() = default;
