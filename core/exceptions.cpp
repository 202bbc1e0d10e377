// Cold throw helpers for the arithmetic checks.
#include "core/exceptions.h"

void ThrowInvalidOp() {
    throw EInvalidOp();
}
void ThrowZeroDivide() {
    throw EZeroDivide();
}
void ThrowOverflow() {
    throw EOverflow();
}
