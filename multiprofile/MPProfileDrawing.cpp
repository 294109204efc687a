/*
 * Draws profiles for the multi-profile build on worker threads. DrawProfile loads one profile into
 * a copy of the start project, publishes what its drawing will leave on the render target, waits
 * for the earlier profiles' state only when its pictures depend on it, and packs its 16 screens
 * into one byte buffer. ProfileDrawers hands out profile indices in order, within a window of
 * `ahead` beyond the last one taken. It records each profile's carried state in carried_ and keeps
 * finished profiles in done_ for Take, all guarded by mutex_, with changed_ waking both sides.
 * Picture storage passes from a worker to the build and back through GiveBack.
 */
#include "multiprofile/MPProfileDrawing.h"

#include "multiprofile/MPImageLayout.h"
#include "platform/Files.h"
#include "sdcard/ConfigFinishing.h"
#include "sdcard/ConversionRun.h"

#include <algorithm>
#include <chrono>

namespace kx4 {

// Every box is recorded and answered OK, whatever buttons it asks for, so drawing on a worker
// never waits on a window.
MsgAnswer HeldPrompts::Message(MsgIcon icon, std::string_view title, std::string_view text, MsgButtons)
{
    messages.push_back({icon, std::string(title), std::string(text)});
    return MsgAnswer::Ok;
}

// A drawing that asks for a file gets none.
std::optional<std::filesystem::path> HeldPrompts::FileDialog(const FileDialogRequest&) { return std::nullopt; }

IoResult DrawProfileScreens(ScreenRenderer& renderer, modOrvel& m, RenderTarget& target, int dispCode,
                            const std::function<IoResult(int screen, const QImage& picture)>& drawn)
{
    const PicSize size = DispCodeScreenSize(dispCode);
    // Only the layout canvas is sized, once; every screen of a profile is drawn at the same
    // display size.
    target.picLayout.Resize(size.width, size.height);
    for (int s = 0; s < kScreenCount; ++s) {
        m.SetScreen(s);
        if (IoResult r = renderer.RenderDLImage(); !r)
            return r;
        // The picture is the canvas itself, which the next screen overwrites; `drawn` must copy
        // what it keeps.
        if (IoResult r = drawn(s, target.picLayout.Image()); !r)
            return r;
    }
    return IoResult::Ok();
}

DrawnProfile DrawProfile(const modOrvel& start, const Paths& paths, const std::string& file, DrawingStorage& storage,
                         const std::function<void(const CarriedState&)>& leaves,
                         const std::function<std::optional<CarriedState>()>& entry, bool keepScreens)
{
    DrawnProfile d;
    d.project = start;
    modOrvel& m = d.project;
    m.DataFile = file;
    // A missing file stops before loading, so the build reports it as not found rather than
    // unreadable.
    if (!PathExists(m.DataFile)) {
        d.missing = true;
        return d;
    }
    if (d.load = m.LoadData(); !d.load)
        return d;
    d.DispCode = DispCodeOf(m);

    // A renderer per profile: each profile's background files are looked at afresh, and read and
    // decoded again when they changed.
    HeldPrompts prompts;
    ScreenRenderer renderer(m, paths, storage.target, prompts, storage.backgrounds);
    // The next profile may start before this one is drawn; most profiles draw the same whatever
    // was drawn before them and need not wait for the one before.
    d.carried = renderer.CardScreensLeave();
    // Published before drawing, so later profiles that depend on this one can start without
    // waiting for its pictures.
    leaves(d.carried);
    // Only a profile whose pictures show what an earlier drawing left waits for the profiles
    // before it.
    if (renderer.CardScreensUseCarried(DispCodeScreenSize(d.DispCode))) {
        const std::optional<CarriedState> left = entry();
        // entry gives none only when the workers are being stopped.
        if (!left)
            return d; // the build stopped
        // The worker's own target takes the state the previous profile left, so the profile draws
        // as it would in sequence.
        left->ApplyTo(storage.target);
    }

    d.pictureBytes = MPPictureBytes(d.DispCode);
    // Every byte is packed anew: storage that held another profile needs no clearing.
    d.pictures = std::move(storage.pictures);
    // With pictureBytes 1000 this makes 16000 bytes, and screen 5 is packed into bytes 5000 to
    // 5999.
    d.pictures.resize(static_cast<std::size_t>(kScreenCount) * d.pictureBytes);
    d.load = DrawProfileScreens(renderer, m, storage.target, d.DispCode, [&](int s, const QImage& picture) {
        PackDrawnPicture(picture, true,
                         std::span(d.pictures).subspan(static_cast<std::size_t>(s) * d.pictureBytes, d.pictureBytes));
        // A copy, because the canvas image is overwritten by the next screen.
        if (keepScreens)
            d.screens.push_back(picture.copy());
        return IoResult::Ok();
    });
    if (!d.load)
        return d;
    // Messages are kept only when every screen drew.
    d.messages = std::move(prompts.messages);
    m.SetMPFlag(255);
    QVRBuild(m); // the card writer's own finishing of the configuration, for this profile
    return d;
}

ProfileDrawers::ProfileDrawers(const modOrvel& start, const Paths& paths, std::vector<std::string> files,
                               const CarriedState& first, int workers, int ahead)
    : start_(start), paths_(paths), files_(std::move(files)), first_(first), ahead_(std::max(ahead, 1)),
      carried_(files_.size())
{
    // Six workers asked for three files give three threads; no files still give one.
    const int n = std::clamp(workers, 1, std::max(static_cast<int>(files_.size()), 1));
    for (int i = 0; i < n; ++i)
        workers_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

ProfileDrawers::~ProfileDrawers()
{
    // Stop is requested of all workers before any is joined, so they wind down together; clear()
    // then joins each.
    for (std::jthread& w : workers_)
        w.request_stop();
    workers_.clear();
}

int ProfileDrawers::DefaultWorkers()
{
    // hardware_concurrency is 0 when unknown, which gives -1 and then 1; eight cores give 7, held
    // to 6.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 6);
}

std::optional<CarriedState> ProfileDrawers::LeftBefore(int p) const
{
    CarriedState left;
    // Walks back from p - 1, and later profiles' parts win. If profile 2 set only the back colour
    // and profile 1 set both fonts, the state for p = 3 is whole after profile 1, and profile 0
    // need not be known yet.
    for (int q = p - 1; q >= 0 && !left.Whole(); --q) {
        const std::optional<CarriedState>& set = carried_[static_cast<std::size_t>(q)];
        if (!set)
            return std::nullopt;
        left = left.After(*set);
    }
    // Parts no earlier profile set come from the build's starting state; for p = 0 that is first_
    // alone.
    return left.After(first_);
}

void ProfileDrawers::Work(const std::stop_token& stop)
{
    const int count = static_cast<int>(files_.size());
    DrawingStorage storage;
    storage.backgrounds = &backgrounds_;
    for (;;) {
        int p = 0;
        {
            std::unique_lock lock(mutex_);
            // Waits until the next profile lies within ahead_ of the last one taken: with taken_ 2
            // and ahead_ 8, profiles up to 9 may start. A stop, or no profiles left, ends the
            // worker.
            if (!changed_.wait(lock, stop, [&] { return next_ >= count || next_ < taken_ + ahead_; }) || next_ >= count)
                return;
            p = next_++;
            // The buffer moved into the last DrawnProfile leaves this one empty, so a returned
            // buffer is reused when there is one.
            if (storage.pictures.empty() && !spare_.empty()) {
                storage.pictures = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        // Every profile tells what it leaves, also one that fails, or those after it would wait.
        const auto leaves = [&](const CarriedState& state) {
            {
                const std::lock_guard lock(mutex_);
                carried_[static_cast<std::size_t>(p)] = state;
            }
            changed_.notify_all();
        };
        const auto entry = [&]() -> std::optional<CarriedState> {
            std::unique_lock lock(mutex_);
            std::optional<CarriedState> left;
            // Wakes once every profile the state depends on has published, or on a stop, when left
            // stays none and the drawing gives up.
            changed_.wait(lock, stop, [&] { return (left = LeftBefore(p)).has_value(); });
            return left;
        };
        DrawnProfile d;
        try {
            d = DrawProfile(start_, paths_, files_[static_cast<std::size_t>(p)], storage, leaves, entry, p == count - 1);
        } catch (...) {
            // Kept for Take to rethrow on the build's thread.
            d.error = std::current_exception();
        }
        // A stopped worker publishes nothing, since the build no longer takes profiles.
        if (stop.stop_requested())
            return;
        {
            const std::lock_guard lock(mutex_);
            // A profile that was missing, or failed before publishing, leaves the target
            // unchanged, so the profiles after it do not wait forever.
            if (!carried_[static_cast<std::size_t>(p)])
                carried_[static_cast<std::size_t>(p)] = CarriedState{};
            done_.emplace(p, std::move(d));
        }
        changed_.notify_all();
    }
}

void ProfileDrawers::GiveBack(std::vector<std::uint8_t> pictures)
{
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(pictures));
}

DrawnProfile ProfileDrawers::Take(int p, const std::function<void()>& waiting)
{
    using namespace std::chrono_literals;
    std::unique_lock lock(mutex_);
    const auto ready = [&] { return done_.contains(p); };
    while (!ready()) {
        if (!waiting) {
            changed_.wait(lock, ready);
        } else if (!changed_.wait_for(lock, 10ms, ready)) {
            lock.unlock();
            waiting();
            lock.lock();
        }
    }
    const auto it = done_.find(p);
    DrawnProfile d = std::move(it->second);
    done_.erase(it);
    // Profiles are taken in order, so every profile up to p has published and this always has a
    // value; it replaces the profile's own parts with the whole state after it.
    d.carried = *LeftBefore(p + 1);
    // Widens the window so the workers may start further profiles.
    taken_ = p + 1;
    lock.unlock();
    changed_.notify_all();
    // Rethrown only after the lock is released and the workers are woken.
    if (d.error)
        std::rethrow_exception(d.error);
    return d;
}

} // namespace kx4
