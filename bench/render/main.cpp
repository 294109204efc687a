// The rendering half of "Create SD Card" as the user waits for it: from the menu click on the main
// window, with a rich 800 x 480 design open, to the SD card writer window shown: 96 card pictures
// and 16 previews written (the families not in use as one file each and links to it), the designer
// redrawn, the writer opened. Beside it the same files made the cheapest honest way: the same bytes
// written from memory into new files renamed into place, the same links made, in the same folders,
// nothing flushed on either side. Each side's files of the run before are removed, untimed.
// Usage: bench_render [folder]  (the folder stands for "C:\"; default a temporary folder, removed after)
#include "bench/support/DesignerWindow.h"
#include "bench/support/PairedBench.h"
#include "bench/support/RenderedFiles.h"
#include "bench/support/RichDesign.h"

#include <cstdio>

using namespace kx4;
using namespace kx4::bench;

int main(int argc, char** argv)
{
    const auto app = StartGui(argc, argv);
    const WorkFolder root(argc > 1 ? argv[1] : nullptr, "kx4bench-render");
    DesignerWindow designer(root.path());

    const auto render = [&] { return designer.RenderToWriter(); };
    const double first = render();
    const std::vector<RenderedFile> files = RenderedFiles(designer.paths);
    int links = 0;
    for (const RenderedFile& f : files)
        links += f.linkedTo >= 0;

    const PairedStats s = MeasurePairs(root.path(), {[&] { RemoveFiles(files, false); }, render},
                                       {[&] { RemoveFiles(files, true); }, Whole([&] { WriteCopies(files); })});
    Report("\"Create SD Card\" up to the writer window: " + std::to_string(files.size()) + " bitmaps, "
               + std::to_string(files.size() - static_cast<std::size_t>(links)) + " written ("
               + std::to_string(WrittenBytes(files) / 1000000) + " MB) and " + std::to_string(links) + " linked",
           "writing the same bytes into new files renamed into place and making the same links, unflushed", s, 1.3);
    std::printf("  the first run in the process, artwork drawn at first use: %.1f ms\n", first * 1e3);

    RemoveFiles(files, true);
    return 0;
}
