#pragma once
// Watches what a widget paints: each paint event it receives, as it receives it.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace kx4::test {

// Calls `seen` with every paint event `widget` receives while the watch lives.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget& widget, std::function<void(const QPaintEvent&)> seen) : seen_(std::move(seen))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen_(*static_cast<const QPaintEvent*>(event));
        return false;
    }

private:
    std::function<void(const QPaintEvent&)> seen_;
};

// Whether `event` repaints the whole of `widget`.
inline bool PaintsWhole(const QPaintEvent& event, const QWidget& widget)
{
    return QRegion(widget.rect()).subtracted(event.region()).isEmpty();
}

} // namespace kx4::test
