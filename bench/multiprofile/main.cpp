// "Build Image File" as the user waits for it: from the click on the button of the builder window,
// with a project of 128 profiles of 800 x 480 open (each screen full of Buttons with captions, texts
// and value boxes over a colour, the logo or a picture), to the copy dialog that follows, its
// progress display included. Beside it the same image bytes written the cheapest honest way: the
// profiles read, the core image copied as cp copies into a new file beside the image, each picture
// written from one buffer of its size at the build's offsets, the configuration sectors written,
// the last profile's 16 bitmaps written, the file flushed, renamed into place and its folder
// flushed, as the build does. Each side's image and bitmaps of the run before are removed, untimed.
// Usage: bench_multiprofile [folder]  (the folder stands for "C:\"; default a temporary folder, removed after)
#include "bench/support/MoveBytes.h"
#include "bench/support/PairedBench.h"
#include "bench/support/RichDesign.h"
#include "bench/support/WhenShown.h"
#include "multiprofile/MPBuild.h"
#include "multiprofile/frmOrvelCompileMP.h"
#include "tools/make-installation/Installation.h"

#include "platform/DisplaySize.h"
#include "platform/ScriptedPrompts.h"

#include <QAction>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace kx4;
using namespace kx4::bench;
namespace fs = std::filesystem;

namespace {

// Profile p: 800 x 480 landscape, every screen full, no two profiles alike.
fs::path MakeProfile(const Paths& paths, const fs::path& background, int p)
{
    modOrvel m;
    m.ResetAll();
    m.SetScnRes(2);
    m.SetLayout(0);
    for (int s = 0; s < kScreenCount; ++s) {
        m.SetScreen(s);
        m.ScreenBG[static_cast<std::size_t>(s)] = RichBackground(s, background);
        PutButtons(m, [p, s](int i) { return "P" + std::to_string(p) + " S" + std::to_string(s) + " B" + std::to_string(i + 1); });
        PutTexts(m, [](int i) { return i % 3 == 0 ? 2 : 1; },
                 [p](int i) { return "Profile " + std::to_string(p) + " Text " + std::to_string(i); });
    }
    m.SetScreen(0);
    m.DataFile = (paths.ProgramDir() / ("Profile" + std::to_string(p) + ".KQC")).string();
    Check(m.SaveData());
    return m.DataFile;
}

} // namespace

int main(int argc, char** argv)
{
    const auto app = StartGui(argc, argv);
    const WorkFolder root(argc > 1 ? argv[1] : nullptr, "kx4bench-mp");
    const Paths paths(root.path());
    Check(MakeInstallation(paths));
    const fs::path background = WriteRichPicture(paths);
    std::vector<fs::path> profiles;
    ProfileList list;
    for (int p = 0; p < kProfileCount; ++p) {
        profiles.push_back(MakeProfile(paths, background, p));
        list[static_cast<std::size_t>(p)] = profiles.back().string();
    }
    const fs::path project = paths.ProgramDir() / "Site.MPP";
    Check(SaveMPProjectFile(list, project));

    // The builder window with the project opened from its menu.
    modOrvel m;
    ScriptedPrompts prompts;
    prompts.OnUnscripted = [](const std::string& what) { Die("unscripted " + what); };
    const FixedDisplaySize display({1600 * 15, 1000 * 15});
    frmOrvelCompileMP builder(m, paths, prompts, display, [](const fs::path&) { return true; });
    builder.show();
    QApplication::processEvents();
    prompts.ChooseFile(project);
    builder.findChild<QAction*>("mnuPrjOpen")->trigger();
    if (builder.Profiles() != list)
        Die("the project did not open");
    prompts.ClearLog();

    const auto build = [&] {
        using Clock = std::chrono::steady_clock;
        Clock::time_point end{};
        const WhenShown<frmOrvelMPCopy> copy([&](frmOrvelMPCopy& dialog) {
            end = Clock::now();
            dialog.findChild<QPushButton*>("cmdBuild")->click();
        });
        const Clock::time_point start = Clock::now();
        builder.findChild<QPushButton*>("cmdBuild")->click();
        if (end == Clock::time_point{})
            Die("the build did not end in the copy dialog");
        return std::chrono::duration<double>(end - start).count();
    };

    // The baseline's pictures: one buffer per picture size (display code 3, 800 x 480 landscape),
    // and the bytes of one bitmap of that size.
    const std::vector<std::uint8_t> picture(MPPictureBytes(3), 0x5A);
    const std::vector<std::uint8_t> bitmap = EncodeBmp(Gradient(800, 480, 37));
    std::vector<fs::path> bitmaps, bitmapCopies;
    for (int s = 0; s < kScreenCount; ++s) {
        bitmaps.push_back(paths.BMPImagesDir() / ProfileBitmapName(s));
        bitmapCopies.push_back(BaselineCopy(bitmaps.back()));
    }
    const fs::path image = paths.SDImageFile();
    const fs::path copy = BaselineCopy(image);
    std::vector<std::uint8_t> buffer;
    const auto baseline = [&] {
        WriteNewFile(copy, true, [&](int fd) {
            CopyAsCp(paths.CoreImageFile(), fd);
            for (int p = 0; p < kProfileCount; ++p) {
                ReadAll(profiles[static_cast<std::size_t>(p)], buffer);
                if (p == kProfileCount - 1)
                    for (const fs::path& file : bitmapCopies)
                        WriteNewFile(file, bitmap, false);
                for (int s = 0; s < kScreenCount; ++s)
                    WriteImageBytes(fd, picture, MPPictureOffset(p, s));
                if (p == 0)
                    MoveConfig(fd, 0, buffer);
                MoveConfig(fd, MPConfigOffset(p), buffer);
            }
        });
    };

    std::vector<fs::path> work = bitmaps, base = bitmapCopies;
    work.push_back(image);
    base.push_back(copy);
    const PairedStats s = MeasurePairs(root.path(), {[&] { RemoveAll(work); }, build},
                                       {[&] { RemoveAll(base); }, Whole(baseline)});
    if (fs::file_size(image) != fs::file_size(copy))
        Die("the baseline's image is not the size of the build's");
    Report("\"Build Image File\" through the builder window, 128 profiles of 800 x 480, image "
               + std::to_string(fs::file_size(image) / 1000000) + " MB",
           "writing the same image bytes from memory at the same offsets, flushed and renamed", s, 1.3);

    RemoveAll(base);
    return 0;
}
