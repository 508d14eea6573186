#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// Runs `body` in a child process as the user nobody when the tests run as
// root (root reads every file, whatever its permissions), with the child's
// log lines captured in `logged`. Returns body's result, or -1 when the child
// did not run to its end.
inline int runAsNobody(const std::function<int()>& body, std::string* logged)
{
    int logPipe[2];
    if (pipe(logPipe) != 0) return -1;
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(logPipe[0]);
        dup2(logPipe[1], STDERR_FILENO);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(body());
    }
    close(logPipe[1]);
    char chunk[256];
    for (ssize_t n; (n = read(logPipe[0], chunk, sizeof chunk)) > 0;) logged->append(chunk, static_cast<size_t>(n));
    close(logPipe[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
