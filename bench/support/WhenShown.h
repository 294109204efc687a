#pragma once
// Acting on a window the user's path opens, from inside the loop that shows it.
#include <QApplication>
#include <QEvent>

#include <functional>

namespace kx4::bench {

// Runs `act` from the event loop once the first window of type W is shown after construction,
// while the application's filter is installed.
template <class W>
class WhenShown final : public QObject {
public:
    explicit WhenShown(std::function<void(W&)> act) : act_(std::move(act)) { qApp->installEventFilter(this); }
    ~WhenShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !done_)
            if (auto* w = qobject_cast<W*>(watched)) {
                done_ = true;
                QMetaObject::invokeMethod(w, [this, w] { act_(*w); }, Qt::QueuedConnection);
            }
        return false;
    }

private:
    std::function<void(W&)> act_;
    bool done_ = false;
};

} // namespace kx4::bench
