#include "assets/BackgroundCache.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include <sys/stat.h>

namespace kx4 {
namespace {

// A regular file's identity and stamp; none when it cannot be looked at, or its times are too new
// to tell: a file written in the last few seconds may be written again within the same tick of its
// clock (or the two seconds of a FAT time) without its times changing.
std::optional<std::pair<std::pair<std::uint64_t, std::uint64_t>, BackgroundCache::Stamp>> Look(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (st.st_mtim.tv_sec > now - 3 || st.st_ctim.tv_sec > now - 3)
        return std::nullopt;
    return std::pair{std::pair<std::uint64_t, std::uint64_t>{st.st_dev, st.st_ino},
                     BackgroundCache::Stamp{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
                                            st.st_ctim.tv_nsec}};
}

} // namespace

IoResult BackgroundCache::Get(const std::filesystem::path& file, QImage& picture)
{
    const auto before = Look(file);
    if (before) {
        const std::lock_guard lock(mutex_);
        if (const auto it = kept_.find(before->first); it != kept_.end()) {
            if (it->second.stamp == before->second) {
                it->second.lastUse = ++uses_;
                picture = it->second.picture;
                return IoResult::Ok();
            }
            Forget(it);
        }
    }
    QImage read;
    if (IoResult r = ReadBackgroundPicture(file, read); !r)
        return r;
    // Kept only when the file stayed the same while it was read.
    if (const auto after = Look(file); before && after == before) {
        const std::lock_guard lock(mutex_);
        if (const auto it = kept_.find(before->first); it != kept_.end())
            Forget(it); // read meanwhile by another thread
        const auto size = static_cast<std::size_t>(read.sizeInBytes());
        while (!kept_.empty() && bytes_ + size > maxBytes_)
            Forget(std::min_element(kept_.begin(), kept_.end(),
                                    [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
        if (bytes_ + size <= maxBytes_) {
            kept_.emplace(before->first, Kept{before->second, read, ++uses_});
            bytes_ += size;
        }
    }
    picture = std::move(read);
    return IoResult::Ok();
}

std::size_t BackgroundCache::Bytes() const
{
    const std::lock_guard lock(mutex_);
    return bytes_;
}

void BackgroundCache::Forget(std::map<Identity, Kept>::iterator it)
{
    bytes_ -= static_cast<std::size_t>(it->second.picture.sizeInBytes());
    kept_.erase(it);
}

} // namespace kx4
