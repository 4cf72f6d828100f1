/*
 * Starts helper programs as child processes with stdout on a pipe, and collects what they print
 * while the test keeps running. Both waiting functions go through one polling loop, which runs the
 * caller's callback, drains the pipe and tests a condition. A ClipClient carries the state between
 * calls: pid stays positive until the child is reaped, and output stays open until stopClipClient
 * closes it.
 */
#include "tests/support/clipprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#ifndef TESSEL_CLIPCLIENT
#error "TESSEL_CLIPCLIENT must name the clipclient executable"
#endif
#ifndef TESSEL_DRAGSOURCE
#error "TESSEL_DRAGSOURCE must name the dragsource executable"
#endif

namespace {

using Clock = std::chrono::steady_clock;

void readAvailable(ClipClient& client) {
    char buffer[4096];
    ssize_t got = 0;
    // The read end is non-blocking, so the loop stops at end of file (0) and also when the pipe is
    // merely empty (-1).
    while (client.output >= 0 && (got = read(client.output, buffer, sizeof buffer)) > 0)
        client.text.append(buffer, size_t(got));
}

bool reap(ClipClient& client, int options) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 for a child still running, which counts as not reaped.
    if (client.pid < 0 || waitpid(client.pid, &status, options) != client.pid)
        return false;
    // Forgetting the pid keeps a later stopClipClient from signalling a process that has since
    // been given the same number.
    client.pid = -1;
    client.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

// Runs `meanwhile` and reads the output every few milliseconds until
// `done` or the time runs out.
bool pollClient(ClipClient& client, int timeoutMs, const std::function<void()>& meanwhile,
                const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (meanwhile)
            meanwhile();
        readAvailable(client);
        // Tested before the deadline, so even a timeout of 0 gets one read and one check.
        if (done())
            return true;
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ClipClient startClientProgram(const char* path, const std::vector<std::string>& args) {
    ClipClient client;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return client;
    client.pid = fork();
    if (client.pid == 0) {
        // The copy made by dup2 lacks close-on-exec, so stdout survives execv while both original
        // pipe ends close.
        dup2(pipeEnds[1], STDOUT_FILENO);
        std::vector<char*> argv = {const_cast<char*>(path)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // A failed execv thus shows up as exit status 127.
        _exit(127);
    }
    close(pipeEnds[1]);
    client.output = pipeEnds[0];
    fcntl(client.output, F_SETFL, O_NONBLOCK);
    return client;
}

}  // namespace

ClipClient startClipClient(const std::vector<std::string>& args) {
    return startClientProgram(TESSEL_CLIPCLIENT, args);
}

ClipClient startDragSource(const std::vector<std::string>& args) {
    return startClientProgram(TESSEL_DRAGSOURCE, args);
}

bool waitForClipOutput(ClipClient& client, const std::string& wanted, int timeoutMs,
                       const std::function<void()>& meanwhile) {
    return pollClient(client, timeoutMs, meanwhile, [&] {
        return client.text.find(wanted) != std::string::npos;
    });
}

int finishClipClient(ClipClient& client, int timeoutMs, const std::function<void()>& meanwhile) {
    const bool exited = pollClient(client, timeoutMs, meanwhile, [&] {
        return client.pid < 0 || reap(client, WNOHANG);
    });
    // The child may write its last bytes between the loop's read and the reaping, so the pipe is
    // drained once more.
    readAvailable(client);
    if (!exited)
        stopClipClient(client);
    return exited ? client.exitCode : -1;
}

void stopClipClient(ClipClient& client) {
    if (client.pid > 0) {
        kill(client.pid, SIGKILL);
        reap(client, 0);
        client.exitCode = -1;
    }
    if (client.output >= 0)
        close(client.output);
    client.output = -1;
}

long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = "VmRSS:";
    // For "VmRSS:   5120 kB", stol skips the blanks and stops at the unit, giving 5120.
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

bool ownClipboardWith(ClipClient& client, const std::vector<std::string>& args) {
    stopClipClient(client);
    // The fresh ClipClient starts with empty text, so an "owned" line from the previous client
    // can't satisfy the wait.
    client = startClipClient(args);
    return waitForClipOutput(client, "owned\n", 5000);
}

std::string readClipboardAs(const std::string& target) {
    ClipClient reader = startClipClient({"get", target});
    const int status = finishClipClient(reader, 5000);
    return status == 0 ? reader.text : "status " + std::to_string(status);
}
