// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

} // namespace corvane
