#pragma once

// The benchmarks that qz_bench runs besides the transfer benchmark. Each measures and prints.
// The file benchmark runs first, before any thread is started, because it forks.
void runHostileFileBenchmark (bool quick);
void runProgramListBenchmark (bool quick);
void runTuningPageBenchmarks (bool quick);
// A paced dump's time against its bytes over the wire rate, quiet and under load.
void runPacingBenchmark (bool quick);
// Starts the program itself; measures its idle wake-ups.
void runIdleBenchmark (bool quick);
