// tesselclipflood: what a flood of clipboard requests costs the real
// program, for each tessel binary named, side by side.
//
//   tesselclipflood TESSEL...
//
// Each flood starts a fresh tessel on a 1024 x 1024 soup (tests/support/
// souptext.h), copies it whole with Ctrl+A and Ctrl+C, and lets
// tests/support/clipclient ask for the copy as the flood says, taking no
// piece of any answer. It prints the copy's size, the resident memory before
// the flood and once every request is answered, and whether tessel still
// runs. The last flood runs tessel under a 3 GB address-space limit.
// Run by hand under a display whose screen holds a 1024 x 1024 window.
#include "tests/support/clipprocess.h"
#include "tests/support/souptext.h"
#include "tests/support/xdriver.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Flood {
    const char* what;
    std::vector<std::string> client;  // clipclient's arguments
    bool limited;                     // under the address-space limit
};

const Flood floods[] = {
    {"2,000 requests", {"flood", "requests", "2000"}, false},
    {"2,000 requests for STRING", {"flood", "requests", "2000", "STRING"}, false},
    {"one MULTIPLE of 500 pairs", {"flood", "multiple", "500"}, false},
    {"500 requestor windows", {"flood", "windows", "500"}, false},
    {"4,000 requests, 3 GB address space", {"flood", "requests", "4000"}, true},
};

const char* addressSpaceLimit = "--as=3221225472";

struct Outcome {
    size_t copied = 0;     // bytes of the copy
    long before = -1;      // resident KiB before the flood
    long after = -1;       // and once it is answered
    bool running = false;  // tessel still runs
    std::string ending;    // else the last line it wrote to stderr
};

std::string lastLine(const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    const std::string line = lines.empty() ? "" : lines.back();
    return line.substr(std::min(line.size(), line.find_first_not_of(' ')));
}

Program startUnderTest(Display* display, const std::string& tessel, const Flood& flood,
                       const std::string& soup) {
    const std::vector<std::string> args = {"-size", "1024", "1024", soup};
    if (!flood.limited)
        return startProgram(display, tessel, args);
    std::vector<std::string> limited = {addressSpaceLimit, "--", tessel};
    limited.insert(limited.end(), args.begin(), args.end());
    return startProgram(display, "/usr/bin/prlimit", limited);
}

std::string readCopy() {
    ClipClient reader = startClipClient({"get"});
    finishClipClient(reader, 10000);
    return reader.text;
}

Outcome measure(Display* display, const std::string& tessel, const Flood& flood,
                const std::string& soup) {
    Outcome outcome;
    Program program = startUnderTest(display, tessel, flood, soup);
    const Window window = waitForProgramWindow(display, program, 10000);
    if (window == 0) {
        stopProgram(program);
        return outcome;
    }
    focusWindow(display, window);
    waitForFirstFrame(display, window);
    tapKey(display, XK_a, controlModifier);
    tapKey(display, XK_c, controlModifier);
    waitForStdoutLines(program, 1, 5000);
    outcome.copied = readCopy().size();
    outcome.before = residentKilobytes(program.pid);
    ClipClient client = startClipClient(flood.client);
    finishClipClient(client, 30000);
    outcome.after = residentKilobytes(program.pid);
    outcome.running = isRunning(program);
    if (!outcome.running)
        outcome.ending = lastLine(readStderr(program));
    stopProgram(program);
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = openDisplay();
    if (argc < 2 || !display) {
        std::fprintf(stderr, "usage: tesselclipflood TESSEL... (needs $DISPLAY with XTest)\n");
        return 2;
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string soup = std::string(temporary ? temporary : "/tmp") +
                             "/tesselclipflood-" + std::to_string(getpid()) + ".cells";
    std::ofstream(soup) << soupText(1024);
    std::printf("| tessel | flood | copy | before | after | growth | tessel after |\n");
    std::printf("|---|---|---:|---:|---:|---:|---|\n");
    for (int i = 1; i < argc; ++i) {
        for (const Flood& flood : floods) {
            const Outcome outcome = measure(display, argv[i], flood, soup);
            const std::string state = outcome.running ? "runs" : "gone: " + outcome.ending;
            if (outcome.running)
                std::printf("| %s | %s | %zu KB | %.1f MB | %.1f MB | %+.1f MB | %s |\n",
                            argv[i], flood.what, outcome.copied / 1000, outcome.before / 1024.0,
                            outcome.after / 1024.0, (outcome.after - outcome.before) / 1024.0,
                            state.c_str());
            else
                std::printf("| %s | %s | %zu KB | %.1f MB | - | - | %s |\n", argv[i],
                            flood.what, outcome.copied / 1000, outcome.before / 1024.0,
                            state.c_str());
            std::fflush(stdout);
        }
    }
    std::remove(soup.c_str());
    closeDisplay(display);
    return 0;
}
