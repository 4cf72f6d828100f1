// Heap allocation counting for the benchmark. The executable defines the C
// allocator entry points and the plain forms of operator new itself, so
// every call in the process, the GL driver's and its worker threads'
// included, comes through here and goes on to glibc's own allocator.
// Calls are split by where they come from: code linked into this
// executable (Tessel and the benchmark) or a shared library (Mesa, LLVM,
// freeglut, libstdc++); while origins are recorded, each caller's address
// is kept too, to be named after the measurement.
#include "bench/allocations.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

extern "C" {
// Declared by hand so that the replacements below can reach glibc's allocator directly; calling
// malloc from inside them would re-enter the counting.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
// Bounds of this executable's image, from the linker's default script.
extern char __executable_start[];
extern char etext[];
}

// Constant-initialised, so an allocation made by another file's static initialiser before main
// already finds it valid, and off.
static std::atomic<bool> counting{false};
static std::atomic<long> mallocsHere{0};
static std::atomic<long> mallocsElsewhere{0};
static std::atomic<long> newsHere{0};
static std::atomic<long> newsElsewhere{0};

static std::atomic<bool> recording{false};
constexpr int originSlots = 4096;
// Zero marks a free slot. A claimed slot keeps its caller for the rest of the run, which lets
// lookups go without a lock.
static std::atomic<uintptr_t> originCallers[originSlots];
static std::atomic<long> originCounts[originSlots];

// An open-addressed table, safe for the driver's threads and free of the heap.
static void noteOrigin(const void* caller) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(caller);
    // Callers within the same 16 bytes start at one slot and part by probing: 0x1010 and 0x1018
    // both shift to 257 and start at slot 2737.
    size_t slot = (key >> 4) * 2654435761u % originSlots;
    // Tries each slot at most once; when the table is full of other callers, the call is left out
    // of the origins but still reaches the totals.
    for (int probe = 0; probe < originSlots; ++probe, slot = (slot + 1) % originSlots) {
        uintptr_t seen = originCallers[slot].load(std::memory_order_relaxed);
        // A lost race loads the winner's key into seen: the same caller then matches below,
        // another sends the probe on. The weak exchange could fail with seen still 0 and give one
        // caller two slots.
        if (seen == 0 && originCallers[slot].compare_exchange_strong(seen, key))
            seen = key;
        if (seen == key) {
            originCounts[slot].fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
}

// Judges the immediate caller only: an allocation made inside a library function that Tessel
// called counts as the library's.
static bool calledFromHere(const void* caller) {
    const char* address = static_cast<const char*>(caller);
    return address >= __executable_start && address < etext;
}

// Runs inside the allocator's entry points, so nothing here may allocate while counting is on: it
// would recurse.
static void noteMalloc(const void* caller) {
    if (!counting.load(std::memory_order_relaxed))
        return;
    if (recording.load(std::memory_order_relaxed))
        noteOrigin(caller);
    (calledFromHere(caller) ? mallocsHere : mallocsElsewhere)
        .fetch_add(1, std::memory_order_relaxed);
}

static void noteNew(const void* caller) {
    if (!counting.load(std::memory_order_relaxed))
        return;
    if (recording.load(std::memory_order_relaxed))
        noteOrigin(caller);
    (calledFromHere(caller) ? newsHere : newsElsewhere).fetch_add(1, std::memory_order_relaxed);
}

// Leaves the origin table alone, so origins add up over blocks while these totals start afresh for
// each.
void resetAllocationCounts() {
    mallocsHere = 0;
    mallocsElsewhere = 0;
    newsHere = 0;
    newsElsewhere = 0;
}

void countAllocations(bool on) {
    counting.store(on);
}

void recordOrigins(bool on) {
    recording.store(on);
}

static const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Sums the callers' counts by image file name, in order of first appearance in the table. `per`
// must not be zero: 3000 calls over 1200 frames print as 2.50.
void printAllocationOrigins(long per) {
    constexpr int largestImages = 32;
    const char* images[largestImages] = {};
    long counts[largestImages] = {};
    int imageCount = 0;
    for (int slot = 0; slot < originSlots; ++slot) {
        const uintptr_t caller = originCallers[slot];
        if (caller == 0)
            continue;
        Dl_info info{};
        // The name belongs to the dynamic loader and isn't copied, so the image must stay loaded
        // until the lines are printed.
        const char* image = dladdr(reinterpret_cast<void*>(caller), &info) && info.dli_fname
                                ? baseName(info.dli_fname)
                                : "(unknown)";
        int i = 0;
        while (i < imageCount && std::strcmp(images[i], image) != 0)
            ++i;
        // Once 32 images are listed, a further one leaves i at imageCount and its calls go
        // unprinted.
        if (i == imageCount && imageCount < largestImages)
            images[imageCount++] = image;
        if (i < imageCount)
            counts[i] += originCounts[slot];
    }
    for (int i = 0; i < imageCount; ++i)
        std::printf("  %-24s %8.2f\n", images[i], double(counts[i]) / per);
}

long mallocsFromExecutable() { return mallocsHere; }
long mallocsFromLibraries() { return mallocsElsewhere; }
long newsFromExecutable() { return newsHere; }
long newsFromLibraries() { return newsElsewhere; }

// A macro, because it must expand in the entry point itself: inside a helper function it would
// give an address in this file.
#define CALLER __builtin_return_address(0)

extern "C" {

void* malloc(size_t size) {
    noteMalloc(CALLER);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    noteMalloc(CALLER);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    noteMalloc(CALLER);
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
    noteMalloc(CALLER);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    noteMalloc(CALLER);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    noteMalloc(CALLER);
    // A power of two shares no bit with the number below it: 32 & 31 is 0, but 24 & 23 is 16 and
    // is refused. A refused call has already been counted.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(size_t size) {
    noteMalloc(CALLER);
    return __libc_valloc(size);
}

void* pvalloc(size_t size) {
    noteMalloc(CALLER);
    return __libc_pvalloc(size);
}

// Serves every function above, since their blocks all come from glibc's allocator.
void free(void* block) {
    __libc_free(block);
}

}  // extern "C"

// Goes to __libc_malloc rather than malloc, so one new isn't counted as a malloc too. Size 0
// becomes 1 because new must return a non-null pointer.
static void* allocateOrThrow(size_t size) {
    void* block = __libc_malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* operator new(size_t size) {
    noteNew(CALLER);
    return allocateOrThrow(size);
}

void* operator new[](size_t size) {
    noteNew(CALLER);
    return allocateOrThrow(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    noteNew(CALLER);
    return __libc_malloc(size == 0 ? 1 : size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    noteNew(CALLER);
    return __libc_malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, size_t) noexcept { __libc_free(block); }
// The nothrow forms run when a constructor throws in a new (std::nothrow) expression.
void operator delete(void* block, const std::nothrow_t&) noexcept { __libc_free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { __libc_free(block); }
