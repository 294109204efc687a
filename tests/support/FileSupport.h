#pragma once
// Help for tests of the file layer: a rescue for operations that block on a FIFO, a forked child
// that runs as a user without privileges, and BMP files of every depth.
#include <QImage>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace kx4::test {

// Watches a FIFO while the test runs: when something of the test still waits on it for reading
// after `patience`, opens it for writing and closes it again, so that a hang fails the test
// instead of stopping the run.
class FifoRescue {
public:
    explicit FifoRescue(std::filesystem::path fifo, std::chrono::milliseconds patience = std::chrono::seconds(1));
    ~FifoRescue();
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

    // Stops watching; true when a reader had to be set free.
    bool Rescued();

private:
    void Watch();

    std::filesystem::path fifo_;
    std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

// The user a test switches to when it runs as root.
constexpr uid_t kOtherUser = 65534;

bool RunningAsRoot();

// Runs `check` in a forked child as a user without privileges (kOtherUser when the tests run as
// root, the tests' own user otherwise); the child's exit status: what `check` returned, 255 when
// the child could not switch users or did not end normally.
int RunUnprivileged(const std::function<int()>& check);

// A picture of `w` x `h` pixels that repeats `colours` in a pattern without long runs.
QImage ColourPattern(int w, int h, const std::vector<QRgb>& colours);

// How BmpOf writes a picture.
struct BmpForm {
    int bits = 24;
    bool bitFields = false; // masks: 5-6-5 for 16 bits, 8-8-8 for 32
    bool topDown = false;   // rows top-down (negative height)
    int infoSize = 40;      // 12, 16, 40, 52, 56, 64, 108 or 124; masks at byte 54 in each
    bool runLength = false; // RLE8 for 8 bits, RLE4 for 4: a run for each colour change, rows ended
};

// A BMP file of `picture` in `form`: 1, 4 and 8 bits with a colour table of the picture's colours
// (at most 2^bits; all 2^bits entries where the header cannot say fewer), 16 as 5-5-5 or 5-6-5,
// 24, and 32 with or without masks.
std::vector<std::uint8_t> BmpOf(const QImage& picture, const BmpForm& form);

// BmpOf in a 40-byte header.
std::vector<std::uint8_t> BmpOfDepth(const QImage& picture, int bits, bool bitFields = false, bool topDown = false);

} // namespace kx4::test
