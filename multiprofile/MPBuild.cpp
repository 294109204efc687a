/*
 * Builds the multi-profile image file: the core image is read whole and copied into a working file
 * through a sector sink, then each profile's packed pictures and configuration follow it in list
 * order. Drawing runs on ProfileDrawers worker threads started before the core copy. BuildProfiles
 * takes each profile from them in turn, puts what its drawing left onto the shared canvas, shows
 * its held message boxes and returns its picture storage for reuse. Every failure becomes an
 * MPBuildStop box ending in "Build Canceled", and so does any exception thrown while building. The
 * step-at-a-time methods work through the BMP files and buf_ instead of the workers.
 */
#include "multiprofile/MPBuild.h"

#include "assets/Bmp.h"
#include "multiprofile/MPProject.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "sdcard/ConfigFinishing.h"
#include "sdcard/ConversionRun.h"
#include "sdcard/ImageFileSink.h"
#include "sdcard/SfcImage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace kx4 {
namespace {

constexpr const char* kCanceled = "\nBuild Canceled";

MPBuildStop NotFound(const std::string& file)
{
    return {MsgIcon::Information, "File Not Found", file + " Not Found." + kCanceled};
}

MPBuildStop Unreadable(const IoResult& r) { return {MsgIcon::Critical, "Open Error", r.message + kCanceled}; }

MPBuildStop WriteFailed(const IoResult& r) { return {MsgIcon::Critical, "Write Error", r.message + kCanceled}; }

// Memory or threads running out stop the build as any other fault does; `what` is what could not
// be done.
MPBuildStop Exhausted(const std::string& what, const std::exception& e)
{
    // A bad_alloc's own what() text is replaced by a plain sentence; any other exception gives its
    // what() text.
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    return {MsgIcon::Critical, "Build Error",
            what + ": " + (memory ? std::string("there is not enough memory") : std::string(e.what())) + "." + kCanceled};
}

} // namespace

std::string ProfileBitmapName(int screen) { return "MP_S" + TwoDigits(screen) + ".BMP"; }

MPBuild::MPBuild(modOrvel& project, const Paths& paths, Prompts& prompts, RenderTarget& canvas, PicBuffers& buffers,
                 MPBuildCallbacks callbacks)
    : m_(project), paths_(paths), prompts_(prompts), canvas_(canvas), buf_(buffers), cb_(std::move(callbacks))
{
}

void MPBuild::Status(const std::string& text) const
{
    if (cb_.showStatus)
        cb_.showStatus(text);
}

std::optional<MPBuildStop> MPBuild::Build(const ProfileList& sProfileFile)
{
    try {
        return BuildImage(sProfileFile);
    } catch (const std::exception& e) {
        // Destroying the drawers stops and joins any workers still running, so no drawing goes on
        // after Build returns.
        drawers_.reset();
        return Exhausted("The image file could not be built", e);
    }
}

std::optional<MPBuildStop> MPBuild::BuildImage(const ProfileList& sProfileFile)
{
    if (IoResult r = MakeFolder(paths_.SDImageDir()); !r)
        return WriteFailed(r);

    // Without the core image there is nothing to build on: stop before anything is written.
    const std::filesystem::path core = paths_.CoreImageFile();
    if (!PathExists(core))
        return NotFound(core.string());
    // The buffer is zero-filled and sized by WholeSectors, so the sectors written past the bytes
    // read carry zeros.
    std::vector<std::uint8_t> bCoreImage(WholeSectors(kMPCoreBytes));
    std::size_t got = 0;
    std::uintmax_t coreSize = 0;
    if (IoResult r = ReadFileStart(core, std::span(bCoreImage).first(kMPCoreBytes), got, coreSize); !r)
        return Unreadable(r);
    if (IoResult r = CheckCoreImageSize(core, coreSize); !r)
        return Unreadable(r);
    // got must cover the whole file when it is shorter than kMPCoreBytes, or all kMPCoreBytes
    // otherwise; for example, a 1000-byte core file needs got of 1000, so a file that shrank
    // during the read is caught.
    if (got < std::min<std::uintmax_t>(coreSize, kMPCoreBytes))
        return Unreadable(IoResult::Fail(Quoted(core) + " became shorter while it was read."));

    // The workers draw while the core image is copied.
    StartDrawing(sProfileFile);
    // The file is made whole under a temporary name and takes its own only when complete.
    std::optional<MPBuildStop> stop;
    // The writer returns an empty string on success and a reason otherwise; the real reason for a
    // stop is kept in `stop`, which is checked before `written`.
    const IoResult written = WriteWorkingFile(paths_.SDImageFile(), [&](int fd, std::uint64_t& size) -> std::string {
        ImageFileSink sink;
        sink.Attach(fd, paths_.SDImageFile());
        // Bytes beyond the core image's end stay unwritten and read as zero.
        const IoResult copied = sink.WriteSectors(0, std::span(bCoreImage).first(WholeSectors(got)));
        // Frees the core copy before the profiles' pictures are held.
        bCoreImage = {};
        try {
            // A failed core copy skips the profiles.
            stop = copied ? BuildProfiles(sProfileFile, sink) : WriteFailed(copied);
        } catch (const std::exception& e) {
            // lProfile still names the profile being written when Take rethrows a worker's
            // exception, and DataFile was set to its mapped path before Take.
            stop = Exhausted("Profile " + ProfileNumber(lProfile) + " (" + m_.DataFile + ") could not be built", e);
        }
        struct stat st {};
        // The size is read from the descriptor only for a completed build; a failed fstat is
        // reported as its errno text.
        if (!stop && ::fstat(fd, &st) != 0)
            return std::strerror(errno);
        size = static_cast<std::uint64_t>(st.st_size);
        return stop ? "the build stopped" : std::string();
    });
    // Covers stops before BuildProfiles took the drawers, such as a failed core copy, when workers
    // may still be running.
    drawers_.reset();
    // A stop is reported ahead of the write failure it causes.
    if (stop)
        return stop;
    if (!written)
        return WriteFailed(written);
    return std::nullopt;
}

void MPBuild::StartDrawing(const ProfileList& sProfileFile)
{
    std::vector<std::string> files;
    // An empty entry draws profile 001's file: entries {"a", "", "c"} draw a, a, c. The workers
    // get the mapped paths and start from what the canvas carries now.
    for (int p = 0; p < profileCount; ++p) {
        const std::string& chosen = sProfileFile[static_cast<std::size_t>(p)];
        files.push_back(paths_.Map(chosen.empty() ? sProfileFile[0] : chosen).string());
    }
    drawers_ = std::make_unique<ProfileDrawers>(m_, paths_, std::move(files), CarriedState::Of(canvas_),
                                                ProfileDrawers::DefaultWorkers(), ProfileDrawers::DefaultAhead());
}

std::optional<MPBuildStop> MPBuild::BuildProfiles(const ProfileList& sProfileFile, SectorSink& sink)
{
    // BuildProfiles may be called on its own, without BuildImage having started the workers.
    if (!drawers_)
        StartDrawing(sProfileFile);
    // Held in a local, so every return, and any exception, destroys the drawers and stops their
    // workers.
    const std::unique_ptr<ProfileDrawers> drawers = std::move(drawers_);
    for (lProfile = 0; lProfile < profileCount; ++lProfile) {
        if (cb_.profileStarted)
            cb_.profileStarted(lProfile);
        // Set before Take, so the not-found message and the exception message name this profile's
        // file.
        m_.DataFile = drawers->File(lProfile);
        DrawnProfile d = drawers->Take(lProfile, cb_.waiting);
        if (d.missing)
            return NotFound(m_.DataFile);
        if (!d.load)
            return Unreadable(d.load);
        m_ = d.project;
        DispCode = d.DispCode;
        // Take has made d.carried whole, so the canvas gets the full state left after this
        // profile.
        d.carried.ApplyTo(canvas_);
        // Boxes held on a worker are shown only now, on this thread, in the order the drawing met
        // them.
        for (const HeldMessage& box : d.messages)
            prompts_.Message(box.icon, box.title, box.text, MsgButtons::Ok);
        if (IoResult r = WriteDrawn(d, sink); !r)
            return WriteFailed(r);
        // The written pictures' storage goes back to the workers for a later profile.
        drawers->GiveBack(std::move(d.pictures));
    }
    return std::nullopt;
}

IoResult MPBuild::WriteDrawn(const DrawnProfile& d, SectorSink& sink)
{
    // Only the last profile keeps its screens, so no bitmaps are written for the others.
    for (std::size_t s = 0; s < d.screens.size(); ++s) {
        EncodeBmp(d.screens[s], bmp_);
        if (IoResult r = WriteWorkingFile(paths_.BMPImagesDir() / ProfileBitmapName(static_cast<int>(s)), WriterOf(bmp_), false); !r)
            return r;
    }
    const std::span<const std::uint8_t> pictures(d.pictures);
    // Screen i's picture is the i-th slice of pictureBytes; with pictureBytes 1000, screen 2 takes
    // bytes 2000 to 2999.
    for (int i = 0; i < kScreenCount; ++i) {
        Status((paths_.BMPImagesDir() / ProfileBitmapName(i)).string());
        if (IoResult r = sink.WriteSectors(MPPictureOffset(lProfile, i),
                                           pictures.subspan(static_cast<std::size_t>(i) * d.pictureBytes, d.pictureBytes));
            !r)
            return r;
        if (cb_.pictureWritten)
            cb_.pictureWritten(i);
    }
    return WriteDatMP(sink);
}

IoResult MPBuild::RenderDLImagesMP()
{
    // A renderer per profile: each profile's background files are read afresh.
    ScreenRenderer renderer(m_, paths_, canvas_, prompts_);
    // Each screen is encoded into bmp_ and written while it still stands on canvas_.
    return DrawProfileScreens(renderer, m_, canvas_, DispCode, [this](int s, const QImage& picture) {
        EncodeBmp(picture, bmp_);
        return WriteWorkingFile(paths_.BMPImagesDir() / ProfileBitmapName(s), WriterOf(bmp_), false);
    });
}

IoResult MPBuild::CompileAllMP(SectorSink& sink)
{
    for (int i = 0; i < kScreenCount; ++i) {
        // Stops at the first screen that fails to convert or to write.
        if (IoResult r = CompilePicMP(i); !r)
            return r;
        if (IoResult r = WritePicMP(i, sink); !r)
            return r;
        if (cb_.pictureWritten)
            cb_.pictureWritten(i);
    }
    QVRBuild(m_); // the card writer's own finishing of the configuration, for this profile
    return WriteDatMP(sink);
}

IoResult MPBuild::CompilePicMP(int i)
{
    const std::filesystem::path file = paths_.BMPImagesDir() / ProfileBitmapName(i);
    Status(file.string());
    // The converted picture stays in buf_ until WritePicMP writes it, so the two are called in
    // that order for the same i.
    return CompilePic(file, true, buf_);
}

IoResult MPBuild::WritePicMP(int i, SectorSink& sink)
{
    // Writes whatever buf_ holds from the last CompilePicMP.
    return WritePic(buf_, MPPictureOffset(lProfile, i), sink);
}

IoResult MPBuild::WriteDatMP(SectorSink& sink)
{
    Status(std::string(kConfigDataText));
    // Profile 001 also stands over the core image's configuration block and device map.
    if (lProfile == 0)
        if (IoResult r = WriteDat(m_, sink, 0); !r)
            return r;
    // Each profile's block also goes to its own offset, profile 0 included.
    return WriteDat(m_, sink, MPConfigOffset(lProfile));
}

} // namespace kx4
