#include "bench/support/DesignerWindow.h"

#include "bench/support/PairedBench.h"
#include "bench/support/RichDesign.h"
#include "bench/support/WhenShown.h"
#include "designer/frmOrvel.h"
#include "sdcard/frmOrvelSDWrite.h"
#include "tools/make-installation/Installation.h"

#include "FakeSystem.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>

namespace kx4::bench {
namespace fs = std::filesystem;

namespace {

// The card's mount point, mirrored under root/system/root: "/media/u/QVR" becomes
// root/system/root/media/u/QVR, the folder card_ names.
const std::string kCardMount = "/media/u/QVR";

} // namespace

DesignerWindow::DesignerWindow(const fs::path& root)
    : paths(root), card_(root / "system" / "root" / fs::path(kCardMount).relative_path()),
      system_(std::make_unique<test::FakeSystem>(root / "system"))
{
    // Any question the script has no answer for ends the benchmark instead of waiting on a dialog.
    prompts_.script.OnUnscripted = [](const std::string& what) { Die("unscripted " + what); };
    Check(MakeInstallation(paths));
    // A system disk (0) and the card sdb, its volume sdb1 mounted on the card folder (D:, drive 1).
    fs::create_directories(card_);
    system_->Disk("nvme0n1", "259:0", 1000215216, false, "SSD");
    system_->Mount("259:0", "/", "/dev/nvme0n1", "ext4");
    system_->Disk("sdb", "8:16", 15523840, true, "SD/MMC");
    system_->Partition("sdb", "sdb1", "8:17", 15521792);
    system_->Mount(test::DevOf(card_), kCardMount, "/dev/sdb1");

    modOrvel design;
    MakeRichDesign(design, paths);
    design.DataFile = (paths.ProgramDir() / "Rich.KQC").string();
    Check(design.SaveData());

    // The window shares `project`, the scripted prompts and the fixed display; the open below is
    // checked through `project`.
    window_ = std::make_unique<frmOrvel>(project, paths, prompts_, display_);
    window_->SetCardSystem({system_->Tables(), system_->Nodes(), root / "system" / "root"});
    window_->show();
    QApplication::processEvents();
    prompts_.script.ChooseFile(design.DataFile);
    window_->findChild<QAction*>("mnuFileOpen")->trigger();
    QApplication::processEvents();
    if (project.DataFile != design.DataFile)
        Die("the design did not open");
    // Emptied so that later checks see only the messages asked after the design was opened.
    prompts_.script.ClearLog();
}

DesignerWindow::~DesignerWindow() = default;

MsgAnswer DesignerWindow::ClockedPrompts::Message(MsgIcon icon, std::string_view title, std::string_view text,
                                                 MsgButtons buttons)
{
    // Stamped before the script answers, so the time is when the box was asked.
    lastMessage = Clock::now();
    return script.Message(icon, title, text, buttons);
}

std::optional<fs::path> DesignerWindow::ClockedPrompts::FileDialog(const FileDialogRequest& request)
{
    return script.FileDialog(request);
}

double DesignerWindow::Run(const std::function<Clock::time_point(frmOrvelSDWrite&)>& inWriter)
{
    Clock::time_point end{};
    const WhenShown<frmOrvelSDWrite> writer([&](frmOrvelSDWrite& w) {
        end = inWriter(w);
        w.findChild<QPushButton*>("cmdClose")->click();
    });
    const Clock::time_point start = Clock::now();
    window_->findChild<QAction*>("mnuProgram")->trigger();
    // end keeps its zero value unless the callback ran before the trigger returned, which is how a
    // writer that never opened is told apart.
    if (end == Clock::time_point{})
        Die("the SD card writer did not open");
    return std::chrono::duration<double>(end - start).count();
}

double DesignerWindow::RenderToWriter()
{
    const double seconds = Run([](frmOrvelSDWrite&) { return Clock::now(); });
    if (!prompts_.script.Log().empty())
        Die("unexpected message \"" + prompts_.script.Log().front().text + "\"");
    return seconds;
}

double DesignerWindow::CreateSdCard()
{
    // Answers queued in order: Yes for the confirmation, then Ok for the completion notice.
    prompts_.script.Answer(MsgAnswer::Yes);
    prompts_.script.Answer(MsgAnswer::Ok);
    const double seconds = Run([&](frmOrvelSDWrite& writer) {
        writer.findChild<QRadioButton*>("optDrive_0")->click();
        writer.findChild<QPushButton*>("cmdCompileAll")->click();
        return prompts_.lastMessage;
    });
    const auto& asked = prompts_.script.Log();
    if (asked.size() != 2 || asked.back().text != "Write Data Complete")
        Die("the write ended in \"" + (asked.empty() ? std::string() : asked.back().text) + "\"");
    prompts_.script.ClearLog();
    return seconds;
}

std::vector<DesignerWindow::ScreenPicture> DesignerWindow::PictureBackgrounds() const
{
    std::vector<ScreenPicture> pictures;
    for (int s = 0; s < kScreenCount; ++s) {
        const std::string& bg = project.ScreenBG[static_cast<std::size_t>(s)];
        // Bracketed backgrounds are not file names; in the rich design only screens whose index
        // leaves 2 after division by 3 have a picture.
        if (!bg.empty() && !bg.starts_with('['))
            pictures.push_back({s, paths.Map(bg)});
    }
    return pictures;
}

} // namespace kx4::bench
