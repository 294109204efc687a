/*
 * Builds the SFC card image file on the PC. Outside a base build, the core image is opened and its
 * size checked before WriteWorkingFile starts. Inside the callback the core bytes are copied in,
 * CompileAll writes the pictures and configuration over them through an ImageFileSink, and the
 * final length goes back as `size`.
 */
#include "sdcard/SfcImage.h"

#include "platform/Files.h"
#include "sdcard/ImageFileSink.h"
#include "sdcard/PictureTable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx4 {
namespace fs = std::filesystem;

IoResult CheckCoreImageSize(const fs::path& file, std::uintmax_t size)
{
    // A core image of exactly kCardImageSize bytes is accepted; one byte less is refused.
    if (size >= kCardImageSize)
        return IoResult::Ok();
    return IoResult::Fail(Quoted(file) + " is not a complete core image: it holds " + std::to_string(size) +
                          " bytes, and a core image must hold at least " + std::to_string(kCardImageSize) + ".");
}

CompileResult WriteSfcImage(modOrvel& m, const Paths& paths, const CompileOptions& opt, PicBuffers& buf,
                            const CompileCallbacks& callbacks)
{
    CompileResult result;
    if (result.write = MakeFolder(paths.SDImageDir()); !result.write)
        return result;
    const fs::path core = paths.CoreImageFile();
    const fs::path image = paths.SDImageFile();
    UniqueFd in;
    std::uintmax_t coreSize = 0;
    if (!opt.chkBuildBaseImage) { // the core image is checked first: a bad one leaves the image alone
        int fd = -1;
        if (result.write = OpenRegularFile(core, O_RDONLY, fd, &coreSize); !result.write)
            return result;
        in.reset(fd);
        if (result.write = CheckCoreImageSize(core, coreSize); !result.write)
            return result;
    }
    // The callback returns an empty string on success and the reason otherwise, having set `size`
    // to the file's length first.
    const IoResult written = WriteWorkingFile(image, [&](int fd, std::uint64_t& size) -> std::string {
        if (in.get() >= 0) {
            std::string why;
            (void)RunLong(callbacks, [&] {
                why = CopyAllBytes(in.get(), fd, coreSize, core);
                return IoResult::Ok();
            });
            if (!why.empty()) {
                result.write = IoResult::Fail("Cannot copy " + Quoted(core) + " to " + Quoted(image) + ": " + why + ".");
                return why;
            }
        }
        ImageFileSink sink;
        sink.Attach(fd, image);
        // Replaces the whole result; the core file descriptor stays open until the function
        // returns.
        result = CompileAll(m, paths, opt, sink, buf, callbacks); // flushes the image at its end
        if (!result.write)
            return result.write.message;
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return std::strerror(errno);
        size = static_cast<std::uint64_t>(st.st_size);
        // The pictures need not fill their slots: a base build that ran through takes the length
        // of the whole layout, which every core image must have.
        if (opt.chkBuildBaseImage && !result.cancelled && size < kCardImageSize) {
            if (::ftruncate(fd, static_cast<off_t>(kCardImageSize)) != 0)
                return std::strerror(errno);
            size = kCardImageSize;
        }
        return {};
    });
    // A failure inside the copy or CompileAll keeps its own message; otherwise a failure from
    // fstat, ftruncate or WriteWorkingFile itself is reported.
    if (result.write && !written)
        result.write = written;
    return result;
}

} // namespace kx4
