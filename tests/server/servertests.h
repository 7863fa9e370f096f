// SPDX-License-Identifier: MIT
#pragma once

#include "runtimeerror.h"

#include <functional>

// The run-time error number a server function fails with, 0 when it succeeds.
inline int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const quorlit::RunTimeError &error) {
        return error.number();
    }
    return 0;
}
