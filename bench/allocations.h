// Heap allocation counters of the benchmark, kept by allocations.cpp, which
// takes over malloc and operator new for the whole process.
#pragma once

// Sets every count back to zero.
void resetAllocationCounts();

// Starts or stops counting; allocations while off are not counted.
void countAllocations(bool on);

// malloc-family calls counted, from this executable (Tessel and the benchmark).
long mallocsFromExecutable();

// malloc-family calls counted, from shared libraries (the GL driver, X, freeglut).
long mallocsFromLibraries();

// operator new calls counted, from this executable.
long newsFromExecutable();

// operator new calls counted, from shared libraries.
long newsFromLibraries();

// Starts or stops keeping each counted call's caller, for printAllocationOrigins.
void recordOrigins(bool on);

// Prints one line per binary image that allocated while origins were
// recorded, with its calls divided by `per`.
void printAllocationOrigins(long per);
