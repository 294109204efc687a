#pragma once
// Keeps a window painting while its own thread works, at a bounded cost: the work changes the
// window's widgets as often as it likes, and pending events, painting among them, run at most once
// per interval.
#include <QElapsedTimer>

#include <chrono>

class QProgressBar;

namespace kx4 {

class PaintPacer {
public:
    static constexpr std::chrono::milliseconds kInterval{33};

    // Runs pending events, user input included, on the first call and then when kInterval has
    // passed since they last ran.
    void Pace();
    // Runs pending events now: the state painted is the last one.
    void Flush();

private:
    QElapsedTimer sinceRun_;
};

// Sets `bar` to `value` and marks the whole bar for the next paint, without painting now.
void SetProgress(QProgressBar& bar, int value);

} // namespace kx4
