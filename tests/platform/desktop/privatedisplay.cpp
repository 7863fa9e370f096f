// SPDX-License-Identifier: MIT
#include "privatedisplay.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks an Xvfb child that chooses a free display number and writes it to a pipe (-displayfd). The
// parent waits up to 20 seconds for that number and, once it has one, sets DISPLAY to ":<number>".
// On any failure m_error is set, m_pid ends at -1 and DISPLAY is left as inherited.
PrivateDisplay::PrivateDisplay()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe failed");
        return;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        m_error = QStringLiteral("fork failed");
        return;
    }
    if (pid == 0) {
        // The server must not outlive a test that crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Catches a parent that died before prctl took effect, since the death signal would then
        // never arrive.
        if (::getppid() != parent)
            ::_exit(1);
        ::dup2(fds[1], 3); // dup2 clears close-on-exec on the copy
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                 "tcp", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    m_pid = pid;

    // The parent has closed its write end, so read returns 0 if Xvfb exits without writing, and
    // the loop ends early.
    QByteArray number;
    const QDeadlineTimer deadline(20000);
    // Reads until a whole line has arrived, for example "99\n". Each poll waits only for the time
    // left on the deadline.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p = {fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    ::close(fds[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not report a display");
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return;
    }
    // DISPLAY changes only on success, for example to ":99".
    m_display.emplace("DISPLAY", ":" + number);
}

// Stops the server and reaps it so that it leaves no zombie. A server that never started has m_pid
// -1 and is skipped.
PrivateDisplay::~PrivateDisplay()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}
