#include "platform/PaintPacer.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace kx4 {

bool PaintPacer::Pace()
{
    if (sinceRun_.isValid() && sinceRun_.elapsed() < kInterval.count())
        return false;
    QCoreApplication::processEvents();
    // Measured from the end of the run: painting never takes more than its share of the work.
    sinceRun_.start();
    return true;
}

void PaintPacer::Flush()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceRun_.start();
}

void SetProgress(QProgressBar& bar, int value)
{
    if (bar.value() == value)
        return;
    // A progress bar repaints itself at once when its value moves far enough, and takes a paint of
    // any part of it (a neighbour's overlapping row) as having shown its value, after which small
    // steps never reach the screen. Held updates while the value changes, then the whole bar marked.
    bar.setUpdatesEnabled(false);
    bar.setValue(value);
    bar.setUpdatesEnabled(true);
}

} // namespace kx4
