/*
 * Keeps the facts of one method record and gathers its parameters by appending them in the order
 * they arrive, ignoring their index.
 */
#include "language/VMFMethod.h"

VMFFieldParent::~VMFFieldParent() = default;

VMFMethod::VMFMethod(int16_t resultTypeCode, int16_t secondTypeCode, int parameterCount)
    : mResultTypeCode(resultTypeCode), mSecondTypeCode(secondTypeCode), mParameterCount(parameterCount) {}

VMFMethod::~VMFMethod() = default;

void VMFMethod::addField(int, const std::string& name, const VMFField& field) { mParameters.append(name, field); }
