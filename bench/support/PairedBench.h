#pragma once
// The one method of every benchmark: the user's work and its baseline (the cheapest honest way of
// producing the same output: the same files written and linked in the same folders, flushed the
// same way) run back to back in alternating order, and the ratio taken pair by pair.
#include "data/FileIO.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kx4::bench {

struct PairedStats {
    int pairs = 0;
    double ratioMedian = 0; // work / baseline, per pair
    double ratioLow = 0;
    double ratioHigh = 0;
    double workMedian = 0;  // seconds
    double baselineMedian = 0;
};

// One side of a pair. `clear` runs untimed before every run and removes what the side's run before
// left, so that no deletion is timed on either side; `run` does the side's work and returns the
// seconds it timed.
struct Side {
    std::function<void()> clear;
    std::function<double()> run;
};

// A run timed from its start to its end.
std::function<double()> Whole(std::function<void()> run);

// The pairs a benchmark runs: KX4_BENCH_PAIRS from the environment, at least 15, 15 by default.
int PairCount();

// Runs an untimed warm-up pair and then `pairs` pairs (at least 15), the work first in even pairs
// and the baseline first in odd ones. Before every timed run the side clears what it left, and the
// file system of `folder` is flushed, both untimed, so that no run pays for the one before it.
PairedStats MeasurePairs(const std::filesystem::path& folder, const Side& work, const Side& baseline,
                         int pairs = PairCount());

// Prints `title`, the median ratio against `baseline` with its range and the target, then the
// absolute medians.
void Report(const std::string& title, const std::string& baseline, const PairedStats& s, double target);

[[noreturn]] void Die(const std::string& message);
void Check(const IoResult& r);

// The folder a benchmark works in: `wanted` when given (created when absent, kept afterwards), or a
// new empty folder under the temporary folder, removed with everything in it at the end.
class WorkFolder {
public:
    WorkFolder(const char* wanted, const std::string& prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// Seconds that `f` takes.
double Seconds(const std::function<void()>& f);

// Removes each of `files` that exists (a folder with what it holds); a failure ends the benchmark.
void RemoveAll(const std::vector<std::filesystem::path>& files);

} // namespace kx4::bench
