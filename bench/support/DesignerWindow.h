#pragma once
// The main window as the user drives it for "Create SD Card": a synthetic installation under a
// folder standing for "C:\", the rich design opened from its file, and a fake drive tree whose card
// in D: is a folder standing for its mount point; questions answered by script.
#include "data/modOrvel.h"
#include "platform/DisplaySize.h"
#include "platform/Paths.h"
#include "platform/ScriptedPrompts.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kx4 {
class frmOrvel;
class frmOrvelSDWrite;
namespace test {
class FakeSystem;
}
} // namespace kx4

namespace kx4::bench {

class DesignerWindow {
public:
    // Makes the installation and the design under `root`, the drive tree beside them, and opens
    // the design in a shown main window.
    explicit DesignerWindow(const std::filesystem::path& root);
    ~DesignerWindow();

    // "Create SD Card" from the menu, the writer window closed once it is up: seconds from the
    // click to the writer shown.
    double RenderToWriter();
    // "Create SD Card" from the menu, then in the writer D: chosen and written to, the confirmation
    // answered Yes: seconds from the click to the notice "Write Data Complete" (what follows it, the
    // deletion of the screen bitmaps, is not timed). The writer is closed afterwards.
    double CreateSdCard();

    // The folder standing for the card's mount point.
    const std::filesystem::path& Card() const { return card_; }
    // The screens whose background is a picture file, and that file.
    struct ScreenPicture {
        int screen = 0;
        std::filesystem::path file;
    };
    std::vector<ScreenPicture> PictureBackgrounds() const;

    const Paths paths;
    modOrvel project;

private:
    using Clock = std::chrono::steady_clock;

    // The questions answered by script, the time of the last message box kept.
    class ClockedPrompts final : public Prompts {
    public:
        MsgAnswer Message(MsgIcon icon, std::string_view title, std::string_view text, MsgButtons buttons) override;
        std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override;

        ScriptedPrompts script;
        Clock::time_point lastMessage; // when it was asked
    };

    // The click on "Create SD Card"; `inWriter` runs once the writer is up, then it is closed.
    // Seconds from the click to the moment `inWriter` returns.
    double Run(const std::function<Clock::time_point(frmOrvelSDWrite&)>& inWriter);

    ClockedPrompts prompts_;
    FixedDisplaySize display_{{1600 * 15, 1000 * 15}};
    std::filesystem::path card_;
    std::unique_ptr<test::FakeSystem> system_;
    std::unique_ptr<frmOrvel> window_;
};

} // namespace kx4::bench
