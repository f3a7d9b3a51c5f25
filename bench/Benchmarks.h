#pragma once

// The benchmarks that qz_bench runs after the transfer benchmark. Each measures and prints.
void runProgramListBenchmark (bool quick);
void runTuningPageBenchmarks (bool quick);
