/*
 * Test helpers: a watcher thread that frees a reader stuck on a FIFO, a forked child that drops to
 * kOtherUser before running a check, a colour pattern generator, and a BMP writer. FifoRescue
 * starts Watch on its own thread in the constructor. Rescued, also called by the destructor, sets
 * done_ under the mutex, wakes and joins that thread, so rescued_ is read only after the watcher
 * has stopped. BmpOf fills a zeroed buffer with headers and colour table, appends the pixel rows,
 * and writes the sizes last.
 */
#include "FileSupport.h"

#include "TempDir.h"

#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace kx4::test {

// thread_ is declared last, so it is constructed after every field Watch uses.
FifoRescue::FifoRescue(std::filesystem::path fifo, std::chrono::milliseconds patience)
    : fifo_(std::move(fifo)), patience_(patience), thread_([this] { Watch(); })
{
}

FifoRescue::~FifoRescue()
{
    // Joining here keeps the thread from outliving this object; a second call finds the thread not
    // joinable and only returns rescued_.
    Rescued();
}

bool FifoRescue::Rescued()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    return rescued_;
}

void FifoRescue::Watch()
{
    std::unique_lock lock(mutex_);
    // True when done_ was set within patience_, in which case no open is ever tried.
    if (wake_.wait_for(lock, patience_, [this] { return done_; }))
        return;
    while (!done_) {
        // A non-blocking open for writing succeeds only while someone has the FIFO open for reading.
        const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // Opening lets a reader blocked in open return, and closing gives it end of file; the 20
        // ms loop keeps freeing later readers until done_.
        if (fd >= 0) {
            rescued_ = true;
            ::close(fd);
        }
        // The wait releases the mutex, so Rescued can set done_ meanwhile.
        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
    }
}

bool RunningAsRoot() { return ::geteuid() == 0; }

int RunUnprivileged(const std::function<int()>& check)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        // Groups and group ids are changed before the user id, since after setresuid the child
        // lacks the right to change them; any failure exits with 255.
        if (RunningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                                ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0))
            ::_exit(255);
        ::_exit(check());
    }
    int status = 0;
    // waitpid is retried until it succeeds, for example after an interrupting signal.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

QImage ColourPattern(int w, int h, const std::vector<QRgb>& colours)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colours[static_cast<std::size_t>(x * 3 + y * 5 + x * y) % colours.size()]);
    return img;
}

std::vector<std::uint8_t> BmpOf(const QImage& source, const BmpForm& form)
{
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    const int h = picture.height();
    const int bits = form.bits;
    std::vector<QRgb> palette;
    // Colours are collected in first-seen order; that order is the palette index.
    if (bits <= 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (std::find(palette.begin(), palette.end(), picture.pixel(x, y)) == palette.end())
                    palette.push_back(picture.pixel(x, y));
        if (palette.size() > (1u << bits))
            throw std::runtime_error("too many colours for the depth");
        // Headers under 40 bytes have no colour count, so the table is padded to 2^bits zero
        // entries.
        if (form.infoSize < 40)
            palette.resize(1u << bits, 0);
    }
    const auto index = [&](int x, int y) {
        return static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), picture.pixel(x, y)) - palette.begin());
    };
    const bool masks = form.bitFields && (bits == 16 || bits == 32);
    // Rows are padded to 4 bytes: w = 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
    const std::size_t stride = static_cast<std::size_t>((w * bits + 31) / 32 * 4);
    const std::size_t entry = form.infoSize == 12 ? 3 : 4;
    // A 40-byte header needs 12 extra bytes for masks; longer headers hold them. 8 bits, 4
    // colours, 40 bytes: 14 + 40 + 16 = 70.
    const std::size_t offset = 14 + static_cast<std::size_t>(form.infoSize) + (masks && form.infoSize == 40 ? 12 : 0) +
                               palette.size() * entry;
    std::vector<std::uint8_t> f(offset, 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 10, static_cast<std::uint32_t>(offset));
    Put32(f, 14, static_cast<std::uint32_t>(form.infoSize));
    if (form.infoSize == 12) {
        Put16(f, 18, static_cast<std::uint32_t>(w));
        Put16(f, 20, static_cast<std::uint32_t>(form.topDown ? -h : h));
        Put16(f, 22, 1);
        Put16(f, 24, static_cast<std::uint32_t>(bits));
    } else {
        Put32(f, 18, static_cast<std::uint32_t>(w));
        Put32(f, 22, static_cast<std::uint32_t>(form.topDown ? -h : h));
        Put16(f, 26, 1);
        Put16(f, 28, static_cast<std::uint32_t>(bits));
    }
    if (form.infoSize >= 40) {
        // Compression: 3 for bit fields, 1 for RLE8, 2 for RLE4, 0 for none.
        Put32(f, 30, masks ? 3 : form.runLength ? (bits == 8 ? 1 : 2) : 0);
        Put32(f, 46, static_cast<std::uint32_t>(palette.size()));
    }
    if (masks) {
        const bool six = bits == 16;
        Put32(f, 54, six ? 0xF800 : 0xFF0000);
        Put32(f, 58, six ? 0x07E0 : 0x00FF00);
        Put32(f, 62, six ? 0x001F : 0x0000FF);
    }
    for (std::size_t i = 0; i < palette.size(); ++i)
        for (std::size_t c = 0; c < entry; ++c)
            f[offset - palette.size() * entry + i * entry + c] = static_cast<std::uint8_t>((palette[i] & 0xFFFFFF) >> (8 * c));

    for (int r = 0; r < h; ++r) {
        // Without topDown the bottom row is written first.
        const int y = form.topDown ? r : h - 1 - r;
        if (form.runLength) {
            for (int x = 0; x < w;) {
                int n = 1;
                // A run stops at 255 because its count is one byte.
                while (x + n < w && n < 255 && index(x + n, y) == index(x, y))
                    ++n;
                f.push_back(static_cast<std::uint8_t>(n));
                // In RLE4 the byte holds two pixels, so index 3 becomes 0x33.
                f.push_back(static_cast<std::uint8_t>(bits == 8 ? index(x, y) : index(x, y) * 17));
                x += n;
            }
            // Each row ends with 0, 0; the last ends the bitmap with 0, 1.
            f.insert(f.end(), {0, static_cast<std::uint8_t>(r + 1 == h ? 1 : 0)});
            continue;
        }
        const std::size_t row = f.size();
        f.resize(row + stride, 0);
        for (int x = 0; x < w; ++x) {
            const QRgb c = picture.pixel(x, y);
            const std::uint32_t red = qRed(c), g = qGreen(c), b = qBlue(c);
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
                // Pixels pack from the high bits: at 4 bits, x = 1 gives shift 8 - 4 - 4 = 0, the
                // low nibble.
                f[row + bit / 8] |= static_cast<std::uint8_t>(index(x, y) << (8 - bits - bit % 8));
            } else if (bits == 16) {
                // White is 0xFFFF as 5-6-5 and 0x7FFF as 5-5-5.
                Put16(f, row + 2 * static_cast<std::size_t>(x),
                      masks ? (red >> 3) << 11 | (g >> 2) << 5 | b >> 3 : (red >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            } else {
                const std::size_t at = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
                f[at] = static_cast<std::uint8_t>(b);
                f[at + 1] = static_cast<std::uint8_t>(g);
                f[at + 2] = static_cast<std::uint8_t>(red);
            }
        }
    }
    // The file size is known only after all rows are appended.
    Put32(f, 2, static_cast<std::uint32_t>(f.size()));
    if (form.infoSize >= 40)
        Put32(f, 34, static_cast<std::uint32_t>(f.size() - offset));
    return f;
}

std::vector<std::uint8_t> BmpOfDepth(const QImage& picture, int bits, bool bitFields, bool topDown)
{
    // infoSize stays 40 and runLength false.
    return BmpOf(picture, {bits, bitFields, topDown});
}

} // namespace kx4::test
