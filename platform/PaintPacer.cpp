#include "platform/PaintPacer.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace kx4 {

void PaintPacer::Pace()
{
    if (!sinceRun_.isValid() || sinceRun_.elapsed() >= kInterval.count())
        Flush();
}

void PaintPacer::Flush()
{
    QCoreApplication::processEvents();
    // Measured from the end of the run: however long painting takes, the work gets its interval.
    sinceRun_.start();
}

void SetProgress(QProgressBar& bar, int value)
{
    if (bar.value() == value)
        return;
    // A progress bar repaints itself at once when its value moves far enough, and takes a paint of
    // any part of it (a neighbour's overlapping row) as having shown its value, after which small
    // steps never reach the screen. Its updates are held while the value changes; then the whole
    // bar is marked.
    bar.setUpdatesEnabled(false);
    bar.setValue(value);
    bar.setUpdatesEnabled(true);
}

} // namespace kx4
