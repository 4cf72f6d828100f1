// Runs tests/support/clipclient, the second X client of the clipboard
// tests, with its stdout on a pipe, so its bytes arrive exactly as written.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ClipClient {
    pid_t pid = -1;
    int output = -1;     // read end of the client's stdout
    std::string text;    // its stdout so far
    int exitCode = -1;   // once it exited; -1 while it runs or when it was killed
};

// Starts clipclient with `args` on $DISPLAY; pid is -1 when that failed.
ClipClient startClipClient(const std::vector<std::string>& args);

// Starts tests/support/dragsource, the drag source of the drag and drop
// tests, the same way; the other functions here serve it as well.
ClipClient startDragSource(const std::vector<std::string>& args);

// Calls `meanwhile` (if any) and reads the client's stdout until it holds
// `wanted` or `timeoutMs` passes; true when it does.
bool waitForClipOutput(ClipClient& client, const std::string& wanted, int timeoutMs,
                       const std::function<void()>& meanwhile = {});

// Calls `meanwhile` (if any) and reads the client's stdout until it exits;
// gives its exit status, or -1 when it was still running after `timeoutMs`
// and was killed.
int finishClipClient(ClipClient& client, int timeoutMs,
                     const std::function<void()>& meanwhile = {});

// Kills the client if it runs and reaps it. Safe to call more than once.
void stopClipClient(ClipClient& client);

// Replaces `client` by a clipclient started with `args` as the owner of
// CLIPBOARD; true once it says it owns the selection.
bool ownClipboardWith(ClipClient& client, const std::vector<std::string>& args);

// What a clipclient reads from CLIPBOARD as `target`, or "status N".
std::string readClipboardAs(const std::string& target);

// The resident memory of process `pid` in KiB, VmRSS of /proc/PID/status;
// -1 when it can't be read. What a flood of requests costs the owner.
long residentKilobytes(pid_t pid);
