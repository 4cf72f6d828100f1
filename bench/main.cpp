// tesselbench: how fast Tessel computes and shows generations on this
// machine, in the program's own window on the real GL pipeline.
//
//   tesselbench [GLUT options] [SECONDS] [sparse [SIDE] | speeds | population | loading | undo | rules [SIDE...] | view | edit | graph | homes | states | sides SIDE...]
//
// SECONDS (default 2) is the time spent on each of the three measurements
// of every world size and edge mode; with the memory run at the end the
// whole benchmark takes about a minute and a half. For each world the three
// measurements run in alternating blocks on the same evolving soup, so
// they see the same cells:
//   step      stepGeneration() alone, glFinish at the end of each block
//   frame     onDisplay() while running: step, drawView, glFinish
//   baseline  a step, one textured world quad into the front buffer, glFinish
// Heap allocations are counted inside the blocks only, and split into calls
// from this executable (Tessel's code) and from shared libraries (the
// driver). Then the step alone under every named rule, with the passes of
// its plan, and what a save of each world costs. Then resident memory
// before and after 10,000 running frames, then the sparse worlds of
// bench/sparse.cpp; "sparse" runs those alone, "sparse SIDE" only at the
// smallest side and at SIDE. Then the speeds per frame and the population
// count of bench/speed.cpp; "speeds" runs those alone; then the overlay's
// ways of counting the population, side by side ("population" alone). Last, pattern files
// of soup read and loaded (bench/loading.cpp); "loading" runs that alone.
// Last of all, what the undo history costs a run (bench/undo.cpp); "undo"
// runs that alone; "rules" runs the step under every named rule alone (at
// the listed sides, if any): rules on whole neighbourhoods under each of
// their two plans, forced, then the plan the program's trial chooses, and
// the program's frames at 16 generations a frame against Life's.
// "sides" runs the first measurements alone, at the listed world sides
// (as large as the screen holds) in place of the usual ones. The view
// below zoom 1 and the colours of many states (bench/view.cpp) come after
// the undo history; "view" runs them alone; the editing marks (bench/editmarks.cpp) come last, "edit" runs
// them alone; the population graph (bench/graph.cpp) comes after them,
// "graph" runs it alone. "states" runs alone the rules of more than two
// states against Life (bench/states.cpp), not part of the whole run.
#include "app/shell.h"
#include "ground/state.h"
#include "bench/allocations.h"
#include "bench/bench.h"
#include "engine/planchoice.h"
#include "engine/stepplan.h"
#include "engine/world.h"
#include "patterns/writer.h"

#include <GL/freeglut.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

constexpr int worldSides[] = {256, 512, 1024};
constexpr int generationsPerBlock = 20;
constexpr int warmUpGenerations = 30;
constexpr int memoryGenerations = 10000;
constexpr int memoryWorldSide = 256;
constexpr int ruleWorldSides[] = {256, 512, 1024};

// Heap allocations counted over some blocks, split by origin.
struct Allocations {
    long mallocsHere;       // malloc family, called from this executable (Tessel, the benchmark)
    long mallocsElsewhere;  // malloc family, called from a shared library (Mesa, X, freeglut)
    long newsHere;          // operator new, from this executable
    long newsElsewhere;     // operator new, from a shared library
};

// What one world size in one edge mode gives.
struct Measurement {
    int side;
    bool wrap;
    double density;
    double stepRate;
    double frameRate;
    double baselineRate;
    long generations;  // per kind of block
    Allocations stepAllocations;
    Allocations frameAllocations;
    Allocations baselineAllocations;
};

static int reshapedWidth = 0;
static int reshapedHeight = 0;

static void onBenchReshape(int width, int height) {
    reshapedWidth = width;
    reshapedHeight = height;
    onReshape(width, height);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lets freeglut handle events until the window has the size asked for and
// has been reshaped to it, then a little longer for the expose to settle.
static void pumpUntilReshaped(int width, int height) {
    const Clock::time_point start = Clock::now();
    while ((reshapedWidth != width || reshapedHeight != height) && secondsSince(start) < 20.0) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (reshapedWidth != width || reshapedHeight != height)
        std::fprintf(stderr, "tesselbench: the window did not reach %dx%d\n", width, height);
    const Clock::time_point settle = Clock::now();
    while (secondsSince(settle) < 0.1) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

static void openWindow(int side) {
    state.worldWidth = state.worldHeight = side;
    state.windowWidth = state.windowHeight = side;
    state.zoom = 1.0f;
    initWindow();
    glutReshapeFunc(onBenchReshape);
    pumpUntilReshaped(side, side);
}

void resizeWindow(int width, int height) {
    if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height)
        return;
    glutReshapeWindow(width, height);
    pumpUntilReshaped(width, height);
}

long countWorldCells() {
    std::vector<GLubyte> alpha(size_t(state.worldWidth) * state.worldHeight);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, state.worldWidth, state.worldHeight, GL_ALPHA, GL_UNSIGNED_BYTE,
                 alpha.data());
    long live = 0;
    for (GLubyte a : alpha)
        live += a != 0;
    return live;
}

// Live cells of the world as a fraction.
static double measureDensity() {
    return double(countWorldCells()) / (double(state.worldWidth) * state.worldHeight);
}

// A fresh program state for a side x side world in a window of the same
// size at zoom 1, filled with the same random soup every time.
void prepareWorld(int side, bool wrap) {
    resizeWindow(side, side);
    state = ProgramState{};
    state.worldWidth = state.worldHeight = side;
    state.zoom = 1.0f;
    state.wrapEdges = wrap;
    onReshape(side, side);  // the first reshape of a fresh state: no restore
    state.windowPhase = WindowPhase::steady;
    clearWorld();
    std::srand(1);
    scatterCells(int(soupPointsPerCell * side * side));
    state.running = true;
}

static void runSteps(int count) {
    for (int i = 0; i < count; ++i)
        stepGeneration();
    glFinish();
}

static void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        onDisplay();
}

static void runBaseline(int count) {
    for (int i = 0; i < count; ++i) {
        stepGeneration();
        glDrawBuffer(GL_FRONT);
        glEnable(GL_TEXTURE_2D);
        drawWorldQuad(0, 0);
        glDisable(GL_TEXTURE_2D);
        glFinish();
    }
}

// Runs one block, adds its time and the allocations made meanwhile.
static void runBlock(void (*run)(int), double& time, Allocations& allocations) {
    resetAllocationCounts();
    countAllocations(true);
    const Clock::time_point start = Clock::now();
    run(generationsPerBlock);
    time += secondsSince(start);
    countAllocations(false);
    allocations.mallocsHere += mallocsFromExecutable();
    allocations.mallocsElsewhere += mallocsFromLibraries();
    allocations.newsHere += newsFromExecutable();
    allocations.newsElsewhere += newsFromLibraries();
}

static Measurement measureWorld(int side, bool wrap, double seconds) {
    prepareWorld(side, wrap);
    Measurement m{};
    m.side = side;
    m.wrap = wrap;
    m.density = measureDensity();
    // The driver builds its code for each state combination on first use.
    runSteps(warmUpGenerations);
    runFrames(warmUpGenerations);
    runBaseline(warmUpGenerations);

    double stepTime = 0.0, frameTime = 0.0, baselineTime = 0.0;
    while (stepTime + frameTime + baselineTime < 3.0 * seconds || m.generations == 0) {
        runBlock(runSteps, stepTime, m.stepAllocations);
        recordOrigins(true);
        runBlock(runFrames, frameTime, m.frameAllocations);
        recordOrigins(false);
        runBlock(runBaseline, baselineTime, m.baselineAllocations);
        m.generations += generationsPerBlock;
    }
    m.stepRate = m.generations / stepTime;
    m.frameRate = m.generations / frameTime;
    m.baselineRate = m.generations / baselineTime;
    return m;
}

// VmRSS from /proc/self/status in kB, read without touching the heap.
static long residentKilobytes() {
    char text[4096];
    const int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0)
        return -1;
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return -1;
    text[length] = '\0';
    const char* line = std::strstr(text, "VmRSS:");
    return line ? std::atol(line + 6) : -1;
}

// Threads of this process whose name says llvmpipe started them.
static int countLlvmpipeThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    int count = 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        char path[320];
        char name[32] = "";
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
        const int fd = open(path, O_RDONLY);
        if (fd < 0)
            continue;
        const ssize_t length = read(fd, name, sizeof name - 1);
        close(fd);
        if (length > 0 && std::strncmp(name, "llvmpipe", 8) == 0)
            ++count;
    }
    closedir(tasks);
    return count;
}

static void printMachine(double seconds) {
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("GL version:  %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (threads != nullptr)
        std::printf("llvmpipe threads: %s (LP_NUM_THREADS)\n", threads);
    else
        std::printf("llvmpipe threads: %ld (LP_NUM_THREADS unset: the online CPUs)\n",
                    sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("llvmpipe worker threads running: %d\n", countLlvmpipeThreads());
    std::printf("windows: world size at zoom 1; %.2f s per measurement\n\n", seconds);
}

static void printHeader() {
    std::printf("%-9s %-4s %7s %8s %8s %8s %7s %11s %11s %9s %9s\n", "world", "edge", "density",
                "step/s", "frame/s", "base/s", "fr/base", "malloc/fr", "new/fr", "alloc/gen",
                "alloc/gen");
    std::printf("%-9s %-4s %7s %8s %8s %8s %7s %11s %11s %9s %9s\n", "", "", "", "", "", "", "",
                "ours+lib", "ours+lib", "step", "baseline");
}

static double perGeneration(long count, const Measurement& m) {
    return double(count) / m.generations;
}

static double allPerGeneration(const Allocations& a, const Measurement& m) {
    return perGeneration(a.mallocsHere + a.mallocsElsewhere + a.newsHere + a.newsElsewhere, m);
}

static void printMeasurement(const Measurement& m) {
    const Allocations& frame = m.frameAllocations;
    char world[16], mallocs[32], news[32];
    std::snprintf(world, sizeof world, "%dx%d", m.side, m.side);
    std::snprintf(mallocs, sizeof mallocs, "%.1f+%.1f", perGeneration(frame.mallocsHere, m),
                  perGeneration(frame.mallocsElsewhere, m));
    std::snprintf(news, sizeof news, "%.1f+%.1f", perGeneration(frame.newsHere, m),
                  perGeneration(frame.newsElsewhere, m));
    std::printf("%-9s %-4s %6.1f%% %8.1f %8.1f %8.1f %6.1f%% %11s %11s %9.1f %9.1f\n", world,
                m.wrap ? "wrap" : "die", 100.0 * m.density, m.stepRate, m.frameRate,
                m.baselineRate, 100.0 * m.frameRate / m.baselineRate, mallocs, news,
                allPerGeneration(m.stepAllocations, m), allPerGeneration(m.baselineAllocations, m));
    std::fflush(stdout);
}

// The step alone under every named rule. Each block starts the rule from
// the same fresh soup (one untimed step on), since the counting passes cost more where more cells
// live and the rules thin or fill a soup at very different speeds; the
// rules take turns block by block, so that the machine's load falls on all
// of them alike. Beside the rates, the world-sized passes that write the
// new generation (the mark included), after the eight that count.
constexpr int ruleBlockGenerations = 5;

// A rule measured under one plan: rules on whole neighbourhoods twice,
// with their passes and with the lookup, each forced.
struct MeasuredRule {
    const char* name;
    const char* notation;
    MethodPreference method;
};

// The named rules and, past them, a MAP table of coin tosses (no B0): a
// rule of no symmetry, as the general case of the neighbourhood step.
static std::vector<MeasuredRule> measuredRules() {
    std::vector<NamedRule> named(namedRules, namedRules + namedRuleCount);
    named.push_back({"random table",
                     "MAPPQwdoLiBr/ikeDE4daUqX0m4RF4Q0y5ysXhPeLb5YctMb9hjhaVkR64HHDlE6japOWQxy3TimpfrlFGYsPXpMQ"});
    std::vector<MeasuredRule> rules;
    for (const NamedRule& rule : named) {
        rules.push_back({rule.name, rule.notation, MethodPreference::passes});
        if (planStep(readRule(rule.notation).rule).method == StepMethod::neighbourhoods)
            rules.push_back({rule.name, rule.notation, MethodPreference::lookup});
    }
    return rules;
}

// Generations per second of every measured rule, in the order of measuredRules.
static std::vector<double> measureRuleRates(int side, bool wrap, double seconds) {
    const std::vector<MeasuredRule> rules = measuredRules();
    std::vector<double> time(rules.size(), 0.0);
    long generations = 0;
    for (const MeasuredRule& rule : rules) {
        prepareWorld(side, wrap);
        preferStepMethod(rule.method);
        state.rule = readRule(rule.notation).rule;
        runSteps(warmUpGenerations);
    }
    double slowest = 0.0;
    while (slowest < seconds) {
        for (size_t i = 0; i < rules.size(); ++i) {
            prepareWorld(side, wrap);
            preferStepMethod(rules[i].method);
            state.rule = readRule(rules[i].notation).rule;
            // The step plans a rule it meets anew: once per block here,
            // once per choice in the program, so not timed.
            runSteps(1);
            const Clock::time_point start = Clock::now();
            runSteps(ruleBlockGenerations);
            time[i] += secondsSince(start);
            slowest = std::max(slowest, time[i]);
        }
        generations += ruleBlockGenerations;
    }
    preferStepMethod(MethodPreference::fastest);
    std::vector<double> rates;
    for (double t : time)
        rates.push_back(generations / t);
    return rates;
}

// What the program's own trial chooses for each rule on whole
// neighbourhoods, on a fresh soup and on a 32 x 32 patch of it alone in the
// empty world (the step keeps to the active region), and the fastest step
// of each plan.
static void measureRuleChoices(int side) {
    std::printf("\nthe trial's choice at %dx%d (die), fastest timed step of each plan:\n", side,
                side);
    std::printf("%-20s %-6s %10s %10s %8s\n", "rule", "start", "passes ms", "lookup ms", "chosen");
    for (const MeasuredRule& rule : measuredRules()) {
        if (rule.method != MethodPreference::lookup)
            continue;
        for (bool patch : {false, true}) {
            prepareWorld(side, false);
            if (patch) {
                std::vector<unsigned char> alpha(size_t(side) * side);
                glReadPixels(0, 0, side, side, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
                clearWorld();
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (alpha[size_t(y) * side + x] != 0)
                            setCell(side / 2 + x, side / 2 + y, true);
            }
            planForStep(conwayRule);  // the rule below is met anew: a trial of its own
            state.rule = readRule(rule.notation).rule;
            runSteps(2 * trialStepsPerPlan);
            const TrialTimes times = lastTrialTimes();
            std::printf("%-20s %-6s %10.2f %10.2f %8s\n", rule.name, patch ? "patch" : "soup",
                        1000.0 * times.passes, 1000.0 * times.lookup,
                        chosenMethod() == StepMethod::lookup ? "lookup" : "passes");
        }
    }
    std::fflush(stdout);
}

// The program's frames at 16 generations a frame, overlay on, each rule on
// whole neighbourhoods alternating with Conway's from the same fresh soup,
// three rounds: the plan the trial chooses in the first, untimed frame.
static void measureRuleFrames(int side, double seconds) {
    constexpr int perFrame = 16;
    constexpr int rounds = 3;
    std::printf("\nrunning frames at %d a frame, %dx%d (die), overlay on, against Life "
                "alternating, generations per second:\n",
                perFrame, side, side);
    std::printf("%-20s %10s %10s %8s\n", "rule", "rule/s", "Life/s", "ratio");
    for (const MeasuredRule& rule : measuredRules()) {
        if (rule.method != MethodPreference::lookup)
            continue;
        double time[2] = {0.0, 0.0};
        long generations[2] = {0, 0};
        for (int round = 0; round < rounds; ++round)
            for (int kind = 0; kind < 2; ++kind) {
                prepareWorld(side, false);
                state.rule = kind == 0 ? readRule(rule.notation).rule : conwayRule;
                state.showInfo = true;
                state.speed = fullSpeed + 4;  // 16 a frame
                onDisplay();                  // the trial's steps, untimed
                const Clock::time_point start = Clock::now();
                while (secondsSince(start) < seconds / rounds) {
                    onDisplay();
                    generations[kind] += perFrame;
                }
                time[kind] += secondsSince(start);
            }
        const double rate = generations[0] / time[0];
        const double life = generations[1] / time[1];
        std::printf("%-20s %10.1f %10.1f %8.2f\n", rule.name, rate, life, rate / life);
        std::fflush(stdout);
    }
    state = ProgramState{};
}

static void measureRules(double seconds, std::vector<int> sides) {
    if (sides.empty())
        sides.assign(std::begin(ruleWorldSides), std::end(ruleWorldSides));
    std::vector<std::vector<double>> rates;  // a column per world and edge mode
    for (int side : sides)
        for (bool wrap : {false, true})
            rates.push_back(measureRuleRates(side, wrap, seconds));

    std::printf("\nstep/s per rule, %d generations from the same soup per block, and against Life:\n",
                ruleBlockGenerations);
    std::printf("%-20s %-7s %-34s %6s", "rule", "plan", "notation", "writes");
    for (int side : sides)
        for (const char* edge : {"die", "wrap"}) {
            char label[24];
            std::snprintf(label, sizeof label, "%d %s", side, edge);
            std::printf(" %17s", label);
        }
    std::printf("\n");
    const std::vector<MeasuredRule> rules = measuredRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const Rule rule = readRule(rules[i].notation).rule;
        const bool lookup = rules[i].method == MethodPreference::lookup;
        const StepPlan plan = planStep(rule);
        // Conway's rule has a plan of its own: two passes, no mark; the
        // lookup writes three after its read-back and draw.
        const int writes = plan.method == StepMethod::conway ? 2
                           : lookup                          ? 3
                                                             : plan.passCount + plan.marksLiveCells;
        // A table's 89 characters are cut to the column.
        std::printf("%-20s %-7s %-34.34s %6d", rules[i].name, lookup ? "lookup" : "passes",
                    rules[i].notation, writes);
        for (const std::vector<double>& column : rates)
            std::printf(" %9.1f (%4.2f)", column[i], column[i] / column[0]);
        std::printf("\n");
    }
    std::fflush(stdout);
    measureRuleChoices(sides.back());
    measureRuleFrames(sides.back(), seconds);
}

// What one save costs on the running soup of each world size: the one
// read-back, the RLE text, and the file written, flushed and named in a
// scratch folder; the mean of a few saves each.
static void measureSaving() {
    constexpr int saves = 5;
    char folder[] = "/tmp/tesselbench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("tesselbench: no scratch folder for the saves");
        return;
    }
    std::printf("\nms per save of the running soup, mean of %d:\n", saves);
    std::printf("%-6s %10s %10s %10s %10s %12s\n", "world", "read-back", "encode", "write",
                "total", "file bytes");
    for (int side : worldSides) {
        prepareWorld(side, false);
        runFrames(warmUpGenerations);
        double readBack = 0, encode = 0, write = 0;
        std::size_t bytes = 0;
        for (int i = 0; i < saves; ++i) {
            Clock::time_point start = Clock::now();
            const std::vector<unsigned char> cells = readShownCells();
            readBack += secondsSince(start);
            start = Clock::now();
            WorldRecord world;
            world.cells = cells.data();
            world.width = world.height = side;
            const std::string text = encodeRle(world);
            encode += secondsSince(start);
            start = Clock::now();
            const NewFile file = writeNewFile(folder, "soup", ".rle", text);
            write += secondsSince(start);
            bytes = text.size();
            if (!file.written || std::remove(file.path.c_str()) != 0)
                std::fprintf(stderr, "tesselbench: save %s: %s\n", file.path.c_str(),
                             file.problem.c_str());
        }
        const double ms = 1000.0 / saves;
        std::printf("%-6d %10.2f %10.2f %10.2f %10.2f %12zu\n", side, readBack * ms, encode * ms,
                    write * ms, (readBack + encode + write) * ms, bytes);
    }
    rmdir(folder);
}

// Resident memory before and after a long run of frames.
static void measureMemory() {
    prepareWorld(memoryWorldSide, true);
    runFrames(warmUpGenerations);
    const long before = residentKilobytes();
    const Clock::time_point start = Clock::now();
    runFrames(memoryGenerations);
    const double elapsed = secondsSince(start);
    const long after = residentKilobytes();
    std::printf("\nVmRSS over %d running frames at %dx%d (wrap): %ld kB before, %ld kB "
                "after (%+ld kB), %.1f s\n",
                memoryGenerations, memoryWorldSide, memoryWorldSide, before, after,
                after - before, elapsed);
}

// The step, frame and baseline rates at the listed sides, in both edge modes.
static void measureSides(double seconds, int count, char** sides) {
    printHeader();
    for (int i = 0; i < count; ++i) {
        const int side = std::atoi(sides[i]);
        if (side <= 0 || !sideFits(side)) {
            std::printf("%s skipped: not a side the screen and the driver hold\n", sides[i]);
            continue;
        }
        for (bool wrap : {false, true})
            printMeasurement(measureWorld(side, wrap, seconds));
    }
}

static double parseSeconds(int argc, char** argv) {
    if (argc < 2)
        return 2.0;
    const double seconds = std::atof(argv[1]);
    if (seconds > 0.0)
        return seconds;
    std::fprintf(stderr, "usage: tesselbench [GLUT options] [SECONDS per measurement] [sparse [SIDE] | speeds | population | loading | undo | rules [SIDE...] | view | edit | graph | homes | states | sides SIDE...]\n");
    std::exit(EXIT_FAILURE);
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    const double seconds = parseSeconds(argc, argv);
    const bool sparseOnly = argc > 2 && std::strcmp(argv[2], "sparse") == 0;
    const bool speedsOnly = argc > 2 && std::strcmp(argv[2], "speeds") == 0;
    openWindow(worldSides[0]);
    printMachine(seconds);
    if (speedsOnly) {
        measureSpeeds(seconds);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "population") == 0) {
        measurePopulationCost(seconds);
        return 0;
    }
    if (sparseOnly) {
        measureSparseWorlds(seconds, argc > 3 ? std::atoi(argv[3]) : 0);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "loading") == 0) {
        measureLoading();
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "undo") == 0) {
        measureUndo(seconds);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "sides") == 0) {
        measureSides(seconds, argc - 3, argv + 3);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "rules") == 0) {
        std::vector<int> sides;
        for (int i = 3; i < argc; ++i)
            sides.push_back(std::atoi(argv[i]));
        measureRules(seconds, sides);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "view") == 0) {
        measureViewZooms(seconds);
        measureStateColours(seconds);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "graph") == 0) {
        measureGraphCost(seconds);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "homes") == 0) {
        measureHomes(seconds);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "states") == 0) {
        measureStateRules(seconds);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "edit") == 0) {
        measureEditMarks(seconds);
        return 0;
    }
    printHeader();
    long frames = 0;
    for (int side : worldSides)
        for (bool wrap : {false, true}) {
            const Measurement m = measureWorld(side, wrap, seconds);
            printMeasurement(m);
            frames += m.generations;
        }
    std::printf("\nheap allocations per running frame, all worlds, by the calling image:\n");
    printAllocationOrigins(frames);
    measureRules(seconds, {});
    measureSaving();
    measureMemory();
    measureSparseWorlds(seconds, 0);
    measureSpeeds(seconds);
    measurePopulationCost(seconds);
    measureLoading();
    measureUndo(seconds);
    measureViewZooms(seconds);
    measureStateColours(seconds);
    measureEditMarks(seconds);
    measureGraphCost(seconds);
    return 0;
}
