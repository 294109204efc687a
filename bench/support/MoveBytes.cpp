/*
 * Moves bytes for the baselines with plain POSIX calls, ending the benchmark on the first failure
 * with errno's text. New files are made as a temporary beside the target and renamed over it, and
 * links as a hidden link renamed over it. ReadAll is the shared reader, and its reused buffer
 * carries picture bytes from SlotMoves and MoveSlots into the image at the engine's offsets.
 */
#include "bench/support/MoveBytes.h"

#include "assets/Bmp.h"
#include "bench/support/PairedBench.h"
#include "sdcard/PictureTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kx4::bench {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 1 << 20;

// Reads errno, so it must run right after the failing call, before anything else can change it.
std::string Why() { return std::strerror(errno); }

// `bytes` written at `at` of `fd`; `what` names the file in the message of a failure.
void WriteAt(int fd, std::span<const std::uint8_t> bytes, std::uint64_t at, const std::string& what)
{
    // A count below the span's size counts as a failure.
    if (WriteFullAt(fd, bytes, at) < bytes.size())
        Die("cannot write " + what + ": " + Why());
}

UniqueFd OpenToRead(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Die("cannot open " + file.string() + ": " + Why());
    return UniqueFd(fd);
}

} // namespace

// For example a/SR0L00.BMP gives a/Copy of SR0L00.BMP.
fs::path BaselineCopy(const fs::path& file) { return file.parent_path() / ("Copy of " + file.filename().string()); }

UniqueFd OpenEmptied(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Die("cannot open " + file.string() + ": " + Why());
    return UniqueFd(fd);
}

// Before each read a full chunk is kept free past the data, so a 2.5 MiB file grows the buffer to
// at least 3.5 MiB; it never shrinks, so callers must use the returned size, not buffer.size().
std::size_t ReadAll(const fs::path& file, std::vector<std::uint8_t>& buffer)
{
    const UniqueFd fd = OpenToRead(file);
    std::size_t size = 0;
    for (;;) {
        if (buffer.size() < size + kChunk)
            buffer.resize(size + kChunk);
        const ssize_t n = ::read(fd.get(), buffer.data() + size, buffer.size() - size);
        if (n < 0)
            Die("cannot read " + file.string() + ": " + Why());
        if (n == 0)
            return size;
        size += static_cast<std::size_t>(n);
    }
}

void WriteNewFile(const fs::path& file, bool flush, const std::function<void(int fd)>& write)
{
    // The temporary lies in the target's folder, so the rename stays within one file system and
    // replaces the target in one step; mkostemp fills in the XXXXXX.
    std::string tmp = (file.parent_path() / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        Die("cannot create a file beside " + file.string() + ": " + Why());
    write(fd);
    // Flushing before the rename keeps the new name from pointing at data not yet on disk; the
    // folder flush afterwards makes the rename itself lasting.
    if (flush)
        Flush(fd);
    if (::close(fd) != 0 || ::rename(tmp.c_str(), file.c_str()) != 0)
        Die("cannot write " + file.string() + ": " + Why());
    if (flush) {
        const UniqueFd dir(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0)
            Die("cannot open " + file.parent_path().string() + ": " + Why());
        Flush(dir.get());
    }
}

void WriteNewFile(const fs::path& file, std::span<const std::uint8_t> bytes, bool flush)
{
    WriteNewFile(file, flush, [&](int fd) { WriteAt(fd, bytes, 0, file.string()); });
}

void LinkNewFile(const fs::path& existing, const fs::path& target)
{
    // A leftover link of this name makes link fail and ends the benchmark; rename replaces an
    // existing target.
    const fs::path link = target.parent_path() / ("." + target.filename().string() + ".link");
    if (::link(existing.c_str(), link.c_str()) != 0 || ::rename(link.c_str(), target.c_str()) != 0)
        Die("cannot link " + target.string() + " to " + existing.string() + ": " + Why());
}

void CopyAsCp(const fs::path& from, int to)
{
    const UniqueFd in = OpenToRead(from);
    CopyFileBytes(in.get(), to, kWholeFile);
    if (errno != 0)
        Die("cannot copy " + from.string() + ": " + Why());
}

std::vector<SlotMove> SlotMoves(const modOrvel& m, const Paths& paths, const CompileOptions& opt)
{
    std::vector<SlotMove> moves;
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < kImgCount; ++row) {
        if (!RowSelected(row, opt, RawMode(m)))
            continue;
        SlotMove move;
        move.source = SourceFile(row, paths, opt, RawMode(m));
        move.offset = ImgOffset(row);
        // The packed size follows from the picture's size in the header.
        const std::size_t size = ReadAll(move.source, bytes);
        BmpLayout bmp;
        if (!ParseBmp(std::span(bytes).first(size), bmp))
            Die(move.source.string() + " is not a picture");
        const std::size_t pixels = static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height);
        // For an 800 x 480 picture, pixels is 384000, plus kPicHeaderWords for rows with a header,
        // before PackedSize gives the byte count.
        move.bytes = PackedSize(pixels + (HasHeader(row) ? kPicHeaderWords : 0));
        moves.push_back(move);
    }
    return moves;
}

void MoveSlots(const std::vector<SlotMove>& moves, int image, std::vector<std::uint8_t>& buffer)
{
    for (const SlotMove& move : moves) {
        // Only the first move.bytes bytes are written, so a longer file is accepted but a shorter
        // one is not.
        if (ReadAll(move.source, buffer) < move.bytes)
            Die(move.source.string() + " is shorter than its packed picture");
        WriteAt(image, std::span(buffer).first(move.bytes), move.offset, "the image");
    }
}

void WriteImageBytes(int image, std::span<const std::uint8_t> bytes, std::uint64_t offset)
{
    WriteAt(image, bytes, offset, "the image");
}

void MoveConfig(int image, std::uint32_t base, std::vector<std::uint8_t>& buffer)
{
    // The buffer's present contents are written, not configuration data; only its size matters,
    // grown to the whole block and never shrunk.
    buffer.resize(std::max<std::size_t>(buffer.size(), kConfigSectors * kSectorSize));
    WriteAt(image, std::span(buffer).first(kConfigSectors * kSectorSize), base + kConfigOffset, "the image");
    // The device map reuses the first sector of the same buffer.
    WriteAt(image, std::span(buffer).first(kSectorSize), base + kDeviceMapOffset, "the image");
}

void Flush(int fd)
{
    if (::fsync(fd) != 0)
        Die(std::string("cannot flush: ") + Why());
}

} // namespace kx4::bench
