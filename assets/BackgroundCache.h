#pragma once
// The one keeper of decoded background and logo pictures, shared by the designer's display, the
// renderer and the multi-profile build's workers.
#include "assets/BackgroundPicture.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace kx4 {

// Bytes of pixels a cache keeps by default: every screen's background and the logo, each of the
// largest part a screen shows, with room to spare.
constexpr std::size_t kBackgroundCacheBytes = 64u << 20;

// Background pictures as DecodeBackgroundPicture gives them, kept for the next reader of the same
// file: known by device and inode, whatever path names them, and read again when the file's size or
// times change or were changed in the last 3 seconds. The least recently used are dropped to keep
// the pixels under a bound. Safe to share between threads.
class BackgroundCache {
public:
    explicit BackgroundCache(std::size_t maxBytes = kBackgroundCacheBytes) : maxBytes_(maxBytes) {}
    BackgroundCache(const BackgroundCache&) = delete;
    BackgroundCache& operator=(const BackgroundCache&) = delete;

    // The picture `file` holds as it reads now, as ReadBackgroundPicture gives it.
    IoResult Get(const std::filesystem::path& file, QImage& picture);

    // Bytes of the pixels kept.
    std::size_t Bytes() const;

    // A file's size and times: while they stay, so do its contents.
    struct Stamp {
        std::int64_t size = -1, mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    using Identity = std::pair<std::uint64_t, std::uint64_t>; // device, inode
    struct Kept {
        Stamp stamp;
        QImage picture;
        std::uint64_t lastUse = 0;
    };
    void Forget(std::map<Identity, Kept>::iterator it);

    const std::size_t maxBytes_;
    mutable std::mutex mutex_;
    std::map<Identity, Kept> kept_;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
};

} // namespace kx4
