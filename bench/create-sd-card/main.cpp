// "Create SD Card" as the user waits for it, with a rich 800 x 480 design open in the main window
// and an SFC card in D: (a folder standing for its mount point): from the menu click to the notice
// "Write Data Complete" of the write started in the writer window, the confirmation answered at
// once: 96 card pictures and 16 previews rendered, the core image copied to the image file, the 16
// screens converted into it, the configuration written and the file flushed, the image copied onto
// the card and flushed, the backup (the design and the background pictures) written and flushed
// file by file. Beside it the same bytes moved the cheapest honest way: the pictures written from
// memory into new files renamed into place and the same links made, the core image copied as cp
// copies, the 16 bitmaps read and their packed sizes written at the same offsets, the image copied
// onto the card into a new file renamed into place, the backup files likewise, with the same
// flushes. Deletions are timed on neither side: the screen bitmaps the write deletes after its
// notice, and each side's files of the run before, removed before it starts.
// Usage: bench_create_sd_card [folder]  (the folder stands for "C:\"; default a temporary folder, removed after)
#include "bench/support/DesignerWindow.h"
#include "bench/support/MoveBytes.h"
#include "bench/support/PairedBench.h"
#include "bench/support/RenderedFiles.h"
#include "bench/support/RichDesign.h"
#include "data/ProjectFiles.h"
#include "sdcard/PictureTable.h"

#include <cstdio>

using namespace kx4;
using namespace kx4::bench;
namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const auto app = StartGui(argc, argv);
    const WorkFolder root(argc > 1 ? argv[1] : nullptr, "kx4bench-sdcard");
    DesignerWindow designer(root.path());
    const Paths& paths = designer.paths;

    // What the rendering leaves for the writer, from a run that stops at the writer window.
    const double first = designer.RenderToWriter();
    const std::vector<RenderedFile> files = RenderedFiles(paths);
    CompileOptions opt;
    opt.DispCode = DispCodeOf(designer.project);
    std::vector<SlotMove> screens = SlotMoves(designer.project, paths, opt);
    for (SlotMove& move : screens)
        move.source = BaselineCopy(move.source);
    std::vector<std::uint8_t> design;
    Check(EncodePanelData(designer.project, design));

    const fs::path image = paths.SDImageFile();
    const fs::path onCard = designer.Card() / "QVRTOUCH.DAT";
    const fs::path backup = designer.Card() / "Backup";
    const auto write = [&] { return designer.CreateSdCard(); };
    std::vector<std::uint8_t> buffer;
    const auto baseline = [&] {
        WriteCopies(files);
        {
            const UniqueFd out = OpenEmptied(BaselineCopy(image));
            CopyAsCp(paths.CoreImageFile(), out.get());
            MoveSlots(screens, out.get(), buffer);
            MoveConfig(out.get(), 0, buffer);
            Flush(out.get());
        }
        WriteNewFile(BaselineCopy(onCard), true, [&](int fd) { CopyAsCp(BaselineCopy(image), fd); });
        const fs::path dir = BaselineCopy(backup);
        fs::create_directory(dir);
        WriteNewFile(dir / "Backup.KQC", design, true);
        for (const DesignerWindow::ScreenPicture& p : designer.PictureBackgrounds()) {
            const std::size_t size = ReadAll(p.file, buffer);
            WriteNewFile(dir / ("Screen" + TwoDigits(p.screen) + ".BMP"), std::span(buffer).first(size), true);
        }
    };
    const auto clearWork = [&] {
        RemoveFiles(files, false);
        RemoveAll({image, onCard, backup});
    };
    const auto clearBaseline = [&] {
        RemoveFiles(files, true);
        RemoveAll({BaselineCopy(image), BaselineCopy(onCard), BaselineCopy(backup)});
    };
    const PairedStats s = MeasurePairs(root.path(), {clearWork, write}, {clearBaseline, Whole(baseline)});
    Report("\"Create SD Card\" with an SFC write of an 800 x 480 design, from the menu to \"Write Data Complete\": "
               + std::to_string(files.size()) + " bitmaps rendered, the " + std::to_string(fs::file_size(image) / 1000000)
               + " MB image made and copied onto the card, the backup written",
           "moving the same bytes by plain reads, writes, copies, links and renames with the same flushes", s, 1.3);
    std::printf("  the first rendering in the process, artwork drawn at first use: %.1f ms\n", first * 1e3);

    clearBaseline();
    return 0;
}
