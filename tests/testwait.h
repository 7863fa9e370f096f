// SPDX-License-Identifier: MIT
#pragma once

// How long a test waits for what happens in its own time: a window shown or
// closed, the focus moving, a process or a console ending, a file another
// program writes, a document laid out. Passing tests never wait this long;
// it only bounds how long a failing one takes. Sanitizer builds run several
// times slower on loaded machines, so their tests are built with a larger
// scale (tests/CMakeLists.txt).

#ifndef CORVANE_TEST_WAIT_SCALE
#define CORVANE_TEST_WAIT_SCALE 1
#endif

namespace testing {

inline constexpr int WaitMs = 30000 * CORVANE_TEST_WAIT_SCALE;

} // namespace testing
