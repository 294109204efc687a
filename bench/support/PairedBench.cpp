/*
 * Runs the paired measurement: each timed run is preceded, untimed, by its side's clear and a
 * syncfs of the work folder, and pairs alternate which side goes first. Ratios are taken within
 * each pair and summarised by median and range, with the medians of the absolute times beside
 * them. Die, Check, Seconds, RemoveAll and WorkFolder are small helpers the benchmarks share.
 */
#include "bench/support/PairedBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kx4::bench {
namespace fs = std::filesystem;

namespace {

constexpr int kLeastPairs = 15;

// syncfs writes back the whole file system holding `folder`, so dirty data left by one run is not
// written during the next timed one.
void Settle(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        Die("cannot open " + folder.string());
    if (::syncfs(fd) != 0)
        Die("cannot flush the file system of " + folder.string());
    ::close(fd);
}

double Timed(const fs::path& folder, const Side& side)
{
    if (side.clear)
        side.clear();
    Settle(folder);
    return side.run();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // Even counts average the two middle values: {1, 4, 2, 3} sorts to 1 2 3 4 and gives 2.5.
    // Never called empty, since pairs is at least 15.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int PairCount()
{
    const char* text = std::getenv("KX4_BENCH_PAIRS");
    // A missing value gives 15; a non-numeric one too, since atoi yields 0 and the floor lifts it;
    // "40" gives 40.
    const int n = text ? std::atoi(text) : kLeastPairs;
    return std::max(n, kLeastPairs);
}

std::function<double()> Whole(std::function<void()> run)
{
    return [run = std::move(run)] { return Seconds(run); };
}

PairedStats MeasurePairs(const fs::path& folder, const Side& work, const Side& baseline, int pairs)
{
    PairedStats s;
    // One untimed warm-up pair, its times discarded.
    Timed(folder, work);
    Timed(folder, baseline);
    s.pairs = std::max(pairs, kLeastPairs);
    std::vector<double> works, baselines, ratios;
    for (int i = 0; i < s.pairs; ++i) {
        double w = 0, b = 0;
        // Swapping the order each pair keeps either side from always running right after the
        // other.
        if (i % 2 == 0) {
            w = Timed(folder, work);
            b = Timed(folder, baseline);
        } else {
            b = Timed(folder, baseline);
            w = Timed(folder, work);
        }
        works.push_back(w);
        baselines.push_back(b);
        ratios.push_back(w / b);
    }
    s.ratioMedian = Median(ratios);
    s.ratioLow = *std::min_element(ratios.begin(), ratios.end());
    s.ratioHigh = *std::max_element(ratios.begin(), ratios.end());
    s.workMedian = Median(works);
    s.baselineMedian = Median(baselines);
    return s;
}

void Report(const std::string& title, const std::string& baseline, const PairedStats& s, double target)
{
    // ", MISSED" is added when the median ratio is not below the target.
    std::printf("%s\n  %.2f x %s (median of %d paired ratios, range %.2f to %.2f; target < %.1f%s)\n"
                "  medians %.1f ms against %.1f ms\n",
                title.c_str(), s.ratioMedian, baseline.c_str(), s.pairs, s.ratioLow, s.ratioHigh, target,
                s.ratioMedian < target ? "" : ", MISSED", s.workMedian * 1e3, s.baselineMedian * 1e3);
    std::fflush(stdout);
}

void Die(const std::string& message)
{
    std::fprintf(stderr, "benchmark: %s\n", message.c_str());
    std::exit(1);
}

void Check(const IoResult& r)
{
    if (!r)
        Die(r.message);
}

double Seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RemoveAll(const std::vector<fs::path>& files)
{
    for (const fs::path& f : files) {
        std::error_code ec;
        // remove_all on a path that does not exist reports no error, so absent files are simply
        // skipped.
        fs::remove_all(f, ec);
        if (ec)
            Die("cannot remove " + f.string() + ": " + ec.message());
    }
}

WorkFolder::WorkFolder(const char* wanted, const std::string& prefix)
{
    if (wanted) {
        fs::create_directories(wanted);
        path_ = wanted;
        return;
    }
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        Die("cannot create a temporary folder");
    path_ = tmpl;
    temporary_ = true;
}

WorkFolder::~WorkFolder()
{
    std::error_code ec;
    // Failures are ignored here; a folder given by the caller is never removed.
    if (temporary_)
        fs::remove_all(path_, ec);
}

} // namespace kx4::bench
