// The SD card writer window: its opening, and whole write flows with scripted answers, the bytes of
// the image file, the card, the raw card and the backup checked.
#include "data/ProjectFiles.h"
#include "multiprofile/MPBuild.h"
#include "sdcard/ConfigFinishing.h"
#include "WriterFixture.h"

#include "PaintWatch.h"
#include "TextFit.h"

#include <QTest>
#include <QTimer>

#include <csignal>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kx4;
using namespace kx4::test;
namespace fs = std::filesystem;

namespace {

// The whole text lblWarning must show in SFC mode. The test compares all of it, so any change of
// spacing or wording in the window's warning fails the opening test.
const std::string kSfcWarning =
    " Brivane Touch firmware revision 03.xx or higher required.\n"
    "  The SD card must be reformatted as FAT32 each time with the Windows utility or an approved SD card "
    "formatter and be named QVR.\n"
    "  The write process will alter data on all logical drives with the same physical drive number as the "
    "selected drive.\n"
    "  Once the write process begins, there is no method to recover any data previously on the drive.\n"
    "  It is recommended that the user verifies the correct drive is selected by using the Windows Disk "
    "Management utility.";

// The Raw mode warning. It differs from the SFC one in its first line, in saying "erase" where SFC
// says "alter", and in its extra closing line.
const std::string kRawWarning =
    " Ensure you select the correct logical/physical drive.\n"
    "  The write process will erase all data on all logical drives with the same physical drive number as the "
    "selected drive.\n"
    "  Once the write process begins, there is no method to recover any data previously on the drive.\n"
    "  It is recommended that the user verifies the correct drive is selected by using the Windows Disk "
    "Management utility.\n"
    "  The utility is in Control Panel | System and Security | Administrative Tools | Computer Management | "
    "Storage | Disk Management (local)";

// The box that ends a write which wrote and copied everything: no icon, plain "Write Data
// Complete". Tests compare it with Boxes().back() or with the second box shown.
const Writer::Box kComplete{MsgIcon::None, "Write Data", "Write Data Complete"};
// The box that ends a cancelled write, both for a normal write and for a base build.
const Writer::Box kStopped{MsgIcon::Critical, "Write Data",
                           "Write Data Stopped By User.\nSD Card Has Incomplete Data.\n"
                           "Entire SD Card MUST Be Written To Correct Damaged Images."};

// Returns a copy of n bytes starting at offset from. The caller must keep from + n within bytes,
// since the iterators are not checked. Example: Slice(after, 512, after.size() - 512) is
// everything past the first 512-byte sector.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t n)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

// The configuration block and device map of `m` as the card image holds them.
void ExpectConfiguration(const std::vector<std::uint8_t>& image, const modOrvel& m)
{
    // The image must reach 0x4200 = 16896 bytes: the 16384-byte configuration at 0 to 0x3FFF, then
    // the 512-byte device map at 0x4000 to 0x41FF. The ASSERT returns from this helper only, and
    // the calling test goes on.
    ASSERT_GE(image.size(), 0x4200u);
    // An ASSERT inside the loop stops at the first differing byte and reports its index k, rather
    // than thousands of failures. Each PanelCfg entry is cut to its low byte before the compare.
    for (std::uint32_t k = 0; k < 16384; ++k)
        ASSERT_EQ(image[k], static_cast<std::uint8_t>(m.PanelCfg[k])) << k;
    for (std::uint32_t d = 0; d < 512; ++d)
        ASSERT_EQ(image[0x4000 + d], d < 128 ? static_cast<std::uint8_t>(m.DeviceMap[d]) : 0) << d;
}

// The 16 screen pictures of display code 1 as WriteScreens made them.
void ExpectScreens(const std::vector<std::uint8_t>& image)
{
    // All 16 screens are read at display code 1, the code of the default 480 x 272 design. A
    // design of another code would need another size and other rows.
    for (int s = 0; s < 16; ++s) {
        // Rebuilds the pattern WriteScreens put into the bitmap files, packed as the card holds
        // it, so that the bytes can be compared one for one.
        const auto packed = PackedBytes(PatternPicture(480, 272, s), false);
        // The slot must lie inside the image before memcmp reads it. A short image stops the
        // helper here instead of reading past the buffer.
        ASSERT_GE(image.size(), ImgOffset(ScreenRow(1, s)) + packed.size());
        // Only packed.size() bytes of each slot are compared, so whatever the slot holds after the
        // picture is not checked. The screen number s is reported on a mismatch.
        EXPECT_EQ(std::memcmp(image.data() + ImgOffset(ScreenRow(1, s)), packed.data(), packed.size()), 0) << s;
    }
}

} // namespace

TEST(WriterWindow, OpensWithTheDrivesTheDisplayAndTheWarningOfSfcMode)
{
    // The default fixture: SFC mode, the mounted card D:, the unmounted card E: and the fixed
    // system disk.
    Writer t;
    // The flag is cleared to show that, in SFC mode, the check box is ticked whatever the flag
    // says.
    t.m.IncludeStdFlag = false;
    // Open shows the window and processes pending events, so sizes, positions and captions are
    // final when read.
    frmOrvelSDWrite& w = t.Open();

    EXPECT_EQ(w.windowTitle(), "QVR Brivane Touch SD Card Writer");
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.size(), QSize(681, 353));
    // 459 and 323 are (1600 - 681) / 2 and (1000 - 353) / 2 rounded down, with the display the
    // fixture sizes as 1600 * 15 by 1000 * 15.
    EXPECT_EQ(w.pos(), QPoint(459, 323)) << "centred on the display";

    // Twelve options, for D: to O:. Only the two removable cards carry a physical drive number.
    // The fixed system disk appears at F: without one, and letters with no drive read "(None)".
    const std::vector<std::string> captions = {"D:  Removable /  Drive:1", "E:  Removable /  Drive:2", "F:  Fixed",
                                               "G:  (None)", "H:  (None)", "I:  (None)", "J:  (None)", "K:  (None)",
                                               "L:  (None)", "M:  (None)", "N:  (None)", "O:  (None)"};
    // The options fill two columns of six, at x 16 and x 256, placed 24 pixels apart from y 16. i
    // % 6 gives the row, so option 8 (L:) sits at (256, 64).
    const int tops[] = {16, 40, 64, 88, 112, 136};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(t.Option(i)->text().toStdString(), captions[static_cast<std::size_t>(i)]);
        // Only D: and E: can be chosen; the fixed disk and the empty letters are disabled.
        EXPECT_EQ(t.Option(i)->isEnabled(), i < 2) << i;
        // No option starts chosen, which keeps the write button disabled until one is clicked.
        EXPECT_FALSE(t.Option(i)->isChecked()) << i;
        EXPECT_EQ(t.Option(i)->geometry(), QRect(i < 6 ? 16 : 256, tops[i % 6], 225, 17)) << i;
    }
    // Each tooltip gives the device node, its parent, its major:minor numbers, its size, its model
    // and whether it is mounted. For sdc, 7744512 × 512 = 3,965,190,144 bytes, shown as 4.0 GB, so
    // the fake system's sizes count 512-byte units.
    EXPECT_EQ(t.Option(0)->toolTip().toStdString(), "/dev/sdb1 on /dev/sdb (8:17)\n7.9 GB, SD/MMC\nMounted at /media/u/QVR");
    EXPECT_EQ(t.Option(1)->toolTip().toStdString(), "/dev/sdc (8:32)\n4.0 GB, Card Reader\nNot mounted");

    // The leading space is part of the label text.
    EXPECT_EQ(t.Text("lblDspDim"), " 480 x 272 Landscape");
    EXPECT_EQ(t.Text("lblWarning").toStdString(), kSfcWarning);
    // lblFiles stays empty until a write reports its stage.
    EXPECT_EQ(t.Text("lblFiles"), "");
    QCheckBox* active = t.Check("chkActiveOnly");
    EXPECT_EQ(active->text(), "Include Standard Icons and Unused Screens (Must be done once per SD Card to initialize)");
    // In SFC mode the box is ticked, disabled and hidden even though the flag is false.
    EXPECT_TRUE(active->isChecked());
    EXPECT_FALSE(active->isEnabled());
    EXPECT_TRUE(active->isHidden());
    // Opening only reads the flag.
    EXPECT_FALSE(t.m.IncludeStdFlag) << "opening shows the flag, never sets it";
    // The base-build box starts hidden; the Alt click on the warning, shown in later tests,
    // reveals it.
    QCheckBox* base = t.Check("chkBuildBaseImage");
    EXPECT_EQ(base->text(), "Build Base Image (Admin ONLY)");
    EXPECT_TRUE(base->isHidden());
    EXPECT_FALSE(base->isChecked());
    QProgressBar* bar = t.Find<QProgressBar>("pbFiles");
    EXPECT_EQ(bar->minimum(), 0);
    // A finished write leaves the bar at this maximum, as the Raw write test checks.
    EXPECT_EQ(bar->maximum(), 2443);
    EXPECT_EQ(t.Button("cmdCancel")->text(), "Cancel Write");
    // The cancel button appears only while a write runs.
    EXPECT_TRUE(t.Button("cmdCancel")->isHidden());
    EXPECT_EQ(t.Button("cmdClose")->text(), "Close");
    EXPECT_TRUE(t.Button("cmdClose")->isEnabled());

    // These rectangles pin the whole layout. lblFiles spans rows 168 to 184 and pbFiles rows 184
    // to 196, so the two share row 184, which the paint check of the base-build test is about.
    EXPECT_EQ(t.Find("lblDspDim")->geometry(), QRect(520, 64, 153, 17));
    EXPECT_EQ(t.Find("cmdCompileAll")->geometry(), QRect(8, 168, 105, 28));
    EXPECT_EQ(t.Find("lblFiles")->geometry(), QRect(120, 168, 553, 17));
    EXPECT_EQ(t.Find("pbFiles")->geometry(), QRect(120, 184, 553, 13));
    EXPECT_EQ(t.Find("cmdCancel")->geometry(), QRect(8, 200, 105, 25));
    EXPECT_EQ(t.Find("chkActiveOnly")->geometry(), QRect(120, 208, 473, 17));
    EXPECT_EQ(t.Find("cmdClose")->geometry(), QRect(616, 208, 57, 25));
    EXPECT_EQ(t.Find("lblWarning")->geometry(), QRect(16, 248, 649, 89));

    // The colours as drawn: the window, the display label, the progress label, the warning.
    const QImage shot = w.grab().toImage();
    // Each point lies inside one widget. (600, 40) is bare window right of the options, which end
    // at x 481; (670, 78) is inside lblDspDim, (400, 176) inside lblFiles and (660, 332) inside
    // lblWarning. The mask drops the alpha byte of the ARGB pixel.
    EXPECT_EQ(shot.pixel(600, 40) & 0xFFFFFF, 0xE8E8E8u);
    EXPECT_EQ(shot.pixel(670, 78) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(400, 176) & 0xFFFFFF, 0x80FFFFu);
    EXPECT_EQ(shot.pixel(660, 332) & 0xFFFFFF, 0xFFFF80u);

    // The write button waits for a drive.
    QPushButton* write = t.Button("cmdCompileAll");
    // With no drive chosen, the button keeps its general caption and stays disabled.
    EXPECT_EQ(write->text(), "Write To SD Card");
    EXPECT_FALSE(write->isEnabled());
    t.Option(1)->click();
    // Choosing an option puts its letter on the button and enables it.
    EXPECT_EQ(write->text(), "Create Image on E:");
    EXPECT_TRUE(write->isEnabled());
    EXPECT_EQ(ClippedTexts(w), std::vector<std::string>{});
    // No box was shown during opening and choosing. A box the script had not answered would also
    // have failed the test through OnUnscripted.
    EXPECT_TRUE(t.prompts.Log().empty());
}

TEST(WriterWindow, RawModeShowsTheUsersLastChoiceOfTheStandardPictures)
{
    Writer t;
    // Raw format, with the resolution and layout that the label shows as 800 x 480 portrait.
    t.m.SetSDFormat(1);
    t.m.SetScnRes(2);
    t.m.SetLayout(1);
    t.m.IncludeStdFlag = false;
    t.Open();
    EXPECT_EQ(t.Text("lblDspDim"), " 800 x 480 Portrait");
    EXPECT_EQ(t.Text("lblWarning").toStdString(), kRawWarning);
    QCheckBox* active = t.Check("chkActiveOnly");
    // In Raw mode the box mirrors the flag: unchecked because the flag is false, and the user may
    // change it.
    EXPECT_FALSE(active->isChecked());
    EXPECT_TRUE(active->isEnabled());
    EXPECT_FALSE(active->isHidden());
    t.Option(0)->click();
    EXPECT_EQ(ClippedTexts(*t.window), std::vector<std::string>{});

    // A click writes the flag back into the design at once, before any write.
    active->click();
    EXPECT_TRUE(t.m.IncludeStdFlag);
    // Close hides the window. The next Open builds a new window from the same design, so the tick
    // there comes from the flag.
    t.Button("cmdClose")->click();
    EXPECT_FALSE(t.window->isVisible());
    t.Open();
    EXPECT_TRUE(t.Check("chkActiveOnly")->isChecked());
    // Unticking clears the flag the same way.
    t.Check("chkActiveOnly")->click();
    EXPECT_FALSE(t.m.IncludeStdFlag);
}

TEST(WriterWindow, NoToTheConfirmationChangesNothing)
{
    Writer t;
    // All 96 bitmaps exist, so the checks below can show that none were deleted.
    t.WriteScreens();
    // A 3-byte image file serves as a marker, since any write would change it.
    WriteBytes(t.paths.CoreImageFile(), CorePattern(1));
    WriteBytes(t.paths.SDImageFile(), {1, 2, 3});
    t.Open();
    // Answers are used in order: No to the confirmation, then Ok to the notice that the action was
    // canceled.
    t.prompts.Answer(MsgAnswer::No);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);

    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kSfcConfirm},
                                                   {MsgIcon::None, "Write Data", "Action Canceled"}}));
    // The confirmation offers only Yes and No.
    EXPECT_EQ(t.prompts.Log()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadAll(t.paths.SDImageFile()), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(Entries(t.Card()).empty());
    // Still 96: the screen pictures are deleted only after a write.
    EXPECT_EQ(t.ScreenBitmaps(), 96);
    t.ExpectUnlocked();
}

TEST(WriterWindow, PhysicalDiskZeroIsRefusedAfterTheConfirmation)
{
    Writer t;
    // A removable disk that holds a system folder is the system disk.
    t.sys.Disk("sdd", "8:48", 7744512, true, "USB Disk");
    t.sys.Mount("8:48", "/home", "/dev/sdd", "ext4");
    t.m.SetSDFormat(1);
    // A 64-sector image for sdd, checked below to stay untouched.
    const auto image = t.sys.Image("sdd", "8:48", 64);
    t.WriteScreens();
    t.Open();
    // Removable yet drive 0; the option is still enabled.
    EXPECT_EQ(t.Option(2)->text(), "F:  Removable /  Drive:0");
    // Yes to the confirmation, because the refusal comes only after it, then Ok to the error box.
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(2);

    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{
                             {MsgIcon::Question, "Write Data",
                              "This action will permanently erase data on drive F:\nand all logical drives on physical "
                              "drive: 0\nDo you want to continue?"},
                             {MsgIcon::Critical, "Write Error", "Writing to physical disk 0 not allowed.\nWrite canceled."}}));
    // All 64 × 512 bytes keep the fill the image started with.
    EXPECT_EQ(ReadAll(image), std::vector<std::uint8_t>(64 * 512, 0xEE));
    EXPECT_EQ(t.ScreenBitmaps(), 96);
    EXPECT_TRUE(t.Option(2)->isChecked()) << "the chosen option stays chosen";
    EXPECT_TRUE(t.Option(2)->isEnabled());
    // The button still names F:, so a second try goes to the same drive.
    EXPECT_EQ(t.Button("cmdCompileAll")->text(), "Create Image on F:");
    EXPECT_TRUE(t.Check("chkActiveOnly")->isEnabled());
    t.ExpectUnlocked();
}

TEST(WriterWindow, RawCardWithABootRecordIsWipedInItsFirstSectorOnlyAndTheWindowCloses)
{
    Writer t;
    t.m.SetSDFormat(1);
    t.WriteScreens();
    // The whole 256-sector card gets a pattern, so any byte the wipe changes shows up.
    std::vector<std::uint8_t> card = Pattern(256 * 512, 5);
    // 0x55 and 0xAA at offsets 510 and 511 form the boot signature of a master boot record, which
    // makes the window ask the extra "Verify Drive" question.
    card[510] = 0x55;
    card[511] = 0xAA;
    const auto node = t.sys.Image("sdc", "8:32", 256);
    WriteBytes(node, card);
    // The two questions both runs ask, in this order: the confirmation, then the boot record
    // check.
    const std::vector<Writer::Box> asked = {{MsgIcon::Question, "Write Data", kRawConfirmE},
                                            {MsgIcon::Question, "Verify Drive",
                                             "MBR found on device.\nVerify you have selected the correct drive.\nContinue?"}};

    // No: nothing written, the window usable again.
    t.Open();
    // Yes to the confirmation, No to the verify question, Ok to the cancel notice.
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::No);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(1);
    auto boxes = asked;
    boxes.push_back({MsgIcon::Information, "Cancel", "Write canceled."});
    EXPECT_EQ(t.Boxes(), boxes);
    // After a No, every byte of the card is as it was.
    EXPECT_EQ(ReadAll(node), card);
    EXPECT_TRUE(t.window->isVisible());
    t.ExpectUnlocked();

    // Yes: the first sector becomes zero, nothing else changes, and the window closes.
    t.prompts.ClearLog();
    // Yes, Yes, then Ok for the box that tells how to go on.
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.Button("cmdCompileAll")->click();
    boxes = asked;
    boxes.push_back({MsgIcon::None, "QVR Brivane KX4 Pro",
                     "Device has been initialized.\nFollow these steps to proceed:\n -Remove SD card\n -Wait 5 seconds\n"
                     " -Reinsert SD card\n -Click OK and select Program | Compile And Write To SD Card again"});
    EXPECT_EQ(t.Boxes(), boxes);
    const auto after = ReadAll(node);
    // Sector 0 (bytes 0 to 511) is zeroed and bytes from 512 on match the pattern, so only the
    // first sector is wiped.
    EXPECT_EQ(Slice(after, 0, 512), std::vector<std::uint8_t>(512, 0));
    EXPECT_EQ(Slice(after, 512, after.size() - 512), Slice(card, 512, card.size() - 512));
    // After the wipe the window closes itself with Accepted, and the user is told to reinsert the
    // card and start again.
    EXPECT_FALSE(t.window->isVisible());
    EXPECT_EQ(t.window->result(), QDialog::Accepted);
    // The wipe writes no image and deletes no screen bitmaps.
    EXPECT_EQ(t.ScreenBitmaps(), 96) << "nothing else happened";
}

TEST(WriterWindow, RawWriteOfTheScreensAndTheConfigurationWithoutBackup)
{
    Writer t;
    t.m.SetSDFormat(1);
    // Without the standard pictures, only the configuration, the device map and the 16 screens go
    // to the card.
    t.m.IncludeStdFlag = false; // the screens only
    // A slider on screen 2 showing picture 3 and using device 7; screen 0 is chosen again
    // afterwards.
    t.m.SetScreen(2);
    t.m.SetSldImage(0, 3);
    t.m.SetSldDevice(0, 7);
    t.m.SetScreen(0);
    t.WriteScreens();
    const auto node = t.sys.Image("sdc", "8:32", 256);
    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(1);

    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kRawConfirmE}, kComplete}));
    const auto card = ReadAll(node);
    ExpectConfiguration(card, t.m);
    // The slider's device 7 leaves 255 in map byte 0x4007.
    EXPECT_EQ(card[0x4000 + 7], 255) << "the slider's device";
    ExpectScreens(card);
    // Bytes 0x4200 to 0xFFFF, 48640 of them, keep the image's fill: in this mode neither the gap
    // nor the standard pictures are written.
    EXPECT_EQ(Slice(card, 0x4200, 0x10000 - 0x4200), std::vector<std::uint8_t>(0x10000 - 0x4200, 0xEE))
        << "the gap and the standard pictures are not written";
    // The node read back ends exactly at the end of screen 15's slot, the last area written.
    EXPECT_EQ(card.size(), ImgOffset(ScreenRow(1, 15)) + SlotSize(ScreenRow(1, 15)));
    // sysDir/root holds only the media tree that Card() made, and the card folder is empty, so a
    // Raw write leaves no backup.
    EXPECT_TRUE(Entries(t.sysDir / "root").size() == 1 && Entries(t.Card()).empty()) << "no backup anywhere";
    // A successful write deletes all 96 screen bitmaps.
    EXPECT_EQ(t.ScreenBitmaps(), 0);
    EXPECT_EQ(t.Find<QProgressBar>("pbFiles")->value(), 2443);
    t.ExpectUnlocked();
}

TEST(WriterWindow, RawWritesNeedAnUnmountedCardAndStopAtAFailingOne)
{
    Writer t;
    t.m.SetSDFormat(1);
    t.m.IncludeStdFlag = false;
    t.WriteScreens();
    // Images for sdb1, sdb and sdc: sdb1 is checked below, and sdc becomes the failing card.
    const auto volume = t.sys.Image("sdb1", "8:17", 64);
    t.sys.Image("sdb", "8:16", 64);
    const auto sdc = t.sys.Image("sdc", "8:32", 256);
    // No UDisks2 answers on this bus, so the window can neither unmount D: nor open a node through
    // it; it tells the user what to do instead.
    PrivateBus bus(t.sysDir.path()); // UDisks2 does not answer on it
    t.service = bus.Service();
    t.Open();

    // The mounted card: told where it is mounted and how to unmount it.
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);
    ASSERT_EQ(t.Boxes().size(), 2u);
    EXPECT_EQ(t.Boxes()[1], (Writer::Box{MsgIcon::Critical, "Write Error",
                                         "Could not open physical drive 1\n/dev/sdb is mounted at /media/u/QVR.\n"
                                         "Unmount it first, for example: udisksctl unmount -b /dev/sdb1"}));
    // The mounted volume is left alone.
    EXPECT_EQ(ReadAll(volume), std::vector<std::uint8_t>(64 * 512, 0xEE));
    EXPECT_EQ(t.ScreenBitmaps(), 96);
    t.ExpectUnlocked();

    // A card that refuses a write past its first sectors: the run stops there, named.
    t.prompts.ClearLog();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG ("File too large")
    // instead of ending the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 256 × 512 = 131072 bytes, the length of the sdc image, so a write that reaches beyond the
    // image's present end is refused.
    small.rlim_cur = 256 * 512;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit and the signal are restored right after the write, before any ASSERT could return
    // from the test and leave them changed.
    t.WriteTo(1);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(t.Boxes().size(), 2u);
    EXPECT_EQ(t.Boxes()[1], (Writer::Box{MsgIcon::Critical, "Write Error",
                                         "Could not write to drive E: at byte " + std::to_string(ImgOffset(ScreenRow(1, 0))) +
                                             ".\n" + sdc.string() + ": File too large"}));
    // The whole node keeps its fill: even the configuration, which lies inside the limit, was not
    // written before the failure.
    EXPECT_EQ(ReadAll(sdc), std::vector<std::uint8_t>(256 * 512, 0xEE)) << "nothing written before the failure";
    // A failed write keeps the bitmaps.
    EXPECT_EQ(t.ScreenBitmaps(), 96) << "kept for another try";
    t.ExpectUnlocked();
}

TEST(WriterWindow, SfcWriteCopyOntoTheCardBackupCleanUpAndBaseBuild)
{
    Writer t;
    // A full installation, so the core image holds the standard pictures.
    ASSERT_TRUE(MakeInstallation(t.paths));
    t.WriteScreens();
    // The core image before the write, kept for comparing every byte outside the written areas.
    const auto core = ReadAll(t.paths.CoreImageFile());
    // A colour-control button, and a background picture on screen 3 given as a Windows path.
    t.m.SetScreen(4);
    // Button 0 on screen 4, of type 57 with device 20.
    t.m.SetBtnType(0, 57);
    t.m.SetBtnDevice(0, 20);
    t.m.SetScreen(0);
    // The picture is followed by other bytes, which stay off the card.
    fs::create_directories(t.paths.BMPLibraryDir());
    const std::vector<std::uint8_t> stone = EncodeBmp(PatternPicture(40, 30, 9));
    std::vector<std::uint8_t> stoneFile = stone;
    // Six bytes after the end of the BMP, which the backup copy must not carry.
    stoneFile.insert(stoneFile.end(), {'s', 'e', 'c', 'r', 'e', 't'});
    WriteBytes(t.paths.BMPLibraryDir() / "Stone.bmp", stoneFile);
    // A Windows path into the installation's BMP Library, whose name differs in case from
    // Stone.bmp; the backup below shows it still reaches that file.
    t.m.ScreenBG[3] = "C:\\QVR Brivane KX4 Pro Screen\\BMP Library\\STONE.BMP";
    // A background that does not exist. It is left out of the backup with no message, since the
    // write still ends with kComplete.
    t.m.ScreenBG[7] = "C:\\missing.bmp";
    // What an earlier write left on the card.
    WriteBytes(t.Card() / "QVRTOUCH.DAT", Pattern(5000, 2));
    fs::create_directories(t.Card() / "Backup");
    WriteBytes(t.Card() / "Backup" / "Backup.KQC", Pattern(300000, 3));

    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);
    // Only two boxes, the confirmation and plain completion, although screen 7's background is
    // missing.
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kSfcConfirm}, kComplete}));

    // The image: the core image but for the configuration, the device map and the 16 screens.
    const auto image = ReadAll(t.paths.SDImageFile());
    // The image keeps the core image's length.
    ASSERT_EQ(image.size(), core.size());
    ExpectConfiguration(image, t.m);
    // Map byte 20 is set for the button's device, and byte 64 + 23 is also set to 255 by the
    // colour-control button.
    EXPECT_EQ(image[0x4000 + 20], 255);
    EXPECT_EQ(image[0x4000 + 64 + 23], 255);
    ExpectScreens(image);
    const std::uint32_t screens = ImgOffset(ScreenRow(1, 0));
    const std::uint32_t screensEnd = ImgOffset(ScreenRow(1, 15)) + SlotSize(ScreenRow(1, 15));
    // Between the map's end at 0x4200 and the first screen, and from the last screen's end to the
    // end of the file, the image equals the core image.
    EXPECT_EQ(std::memcmp(image.data() + 0x4200, core.data() + 0x4200, screens - 0x4200), 0);
    EXPECT_EQ(std::memcmp(image.data() + screensEnd, core.data() + screensEnd, core.size() - screensEnd), 0);
    // On the card: the same bytes, and the backup.
    EXPECT_TRUE(ReadAll(t.Card() / "QVRTOUCH.DAT") == image);
    ProjectTables backup;
    // The backup loads back as a design with the same configuration, design tables and background
    // names.
    ASSERT_TRUE(LoadPanelDataFile(t.Card() / "Backup" / "Backup.KQC", backup));
    EXPECT_EQ(backup.PanelCfg, t.m.PanelCfg);
    EXPECT_EQ(backup.DesignCfg, t.m.DesignCfg);
    EXPECT_EQ(backup.ScreenBG, t.m.ScreenBG);
    // Screen03.BMP equals the encoded picture alone, without the six trailing bytes.
    EXPECT_EQ(ReadAll(t.Card() / "Backup" / "Screen03.BMP"), stone);
    // Screen 7's missing background has no file in the backup.
    EXPECT_EQ(Entries(t.Card() / "Backup"), (std::vector<std::string>{"Backup.KQC", "Screen03.BMP"}));
    // Only these two entries remain; no temporary files are left beside them.
    EXPECT_EQ(Entries(t.Card()), (std::vector<std::string>{"Backup", "QVRTOUCH.DAT"})) << "nothing left over";
    EXPECT_EQ(t.ScreenBitmaps(), 0);
    // lblFiles keeps the text of the last stage.
    EXPECT_EQ(t.Text("lblFiles"), "Copy SD Card Image.....Please Wait.....");
    EXPECT_EQ(t.Button("cmdCompileAll")->text(), "Create Image on D:");
    t.ExpectUnlocked();

    // A second write from this opening has no screen pictures left.
    t.prompts.ClearLog();
    // Only Ok is scripted, because this try asks no confirmation.
    t.prompts.Answer(MsgAnswer::Ok);
    t.Button("cmdCompileAll")->click();
    // The bitmaps the first write deleted stop the second write before anything else happens.
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Exclamation, "Write Data",
                                                    "The screen pictures of this design were deleted after the last "
                                                    "write.\nUse \"Create SD Card\" again to write the card once more."}}));

    // The base build of a new opening: every picture from RawImages into an empty image, which
    // becomes the core image; the last picture does not fill its slot.
    t.Button("cmdClose")->click();
    // Only the last picture of RawImages is given here, at 10 × 10, too small to fill its slot.
    WriteBmp(t.paths.RawImagesDir() / ImgName(kImgCount - 1), PatternPicture(10, 10, 4));
    t.WriteScreens();
    t.Open();
    // Alt with the left button on the warning reveals the base-build box; the gesture test shows
    // this works only where RawImages exists.
    QTest::mouseClick(t.Find("lblWarning"), Qt::LeftButton, Qt::AltModifier, QPoint(20, 20));
    ASSERT_FALSE(t.Check("chkBuildBaseImage")->isHidden());
    t.Check("chkBuildBaseImage")->click();
    // The log is cleared so that the last box is this build's.
    t.prompts.ClearLog();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    // The bar draws its progress as the rows go by: each new value over the whole bar, never only
    // over the row lblFiles shares with it, after which the bar would take the value as shown.
    const auto* bar = t.Find<QProgressBar>("pbFiles");
    // shown starts at the bar's value before the write, so only paints that follow a change of
    // value are counted.
    int shown = bar->value(), wholeMidway = 0, inPart = 0;
    const PaintWatch watch(*t.Find("pbFiles"), [&](const QPaintEvent& e) {
        // Paints that carry no new value, such as those a neighbouring repaint causes, are
        // ignored.
        if (bar->value() == shown)
            return;
        shown = bar->value();
        // A paint of only part of the bar after a change counts against the bar. A whole-bar paint
        // strictly between 0 and 2443 shows progress being drawn during the build.
        if (!PaintsWhole(e, *bar))
            ++inPart;
        else if (shown > 0 && shown < 2443)
            ++wholeMidway;
    });
    t.WriteTo(0);
    EXPECT_GT(wholeMidway, 0);
    EXPECT_EQ(inPart, 0);
    EXPECT_EQ(t.Boxes().back(), kComplete);
    const auto built = ReadAll(t.paths.SDImageFile());
    // The build becomes both the new core image and the card's image.
    EXPECT_TRUE(ReadAll(t.paths.CoreImageFile()) == built);
    EXPECT_TRUE(ReadAll(t.Card() / "QVRTOUCH.DAT") == built);
    // The gap from 0x4200 to 0x10000 is zero, so the build starts from an empty image and not from
    // the old core.
    EXPECT_EQ(Slice(built, 0x4200, 0x10000 - 0x4200), std::vector<std::uint8_t>(0x10000 - 0x4200, 0)) << "started empty";
    // The built image is as long as the whole layout, kCardImageSize, although its last picture is
    // short.
    EXPECT_EQ(built.size(), kCardImageSize) << "as long as the layout";
    // The graphics folder holds only the bitmap folder, the raw folder and the core image.
    EXPECT_EQ(Entries(t.paths.SDCardGraphicsDir()),
              (std::vector<std::string>{"BMPImages", "QVR_KX4_CoreIMG.DAT", "RawImages"}));

    // The next write and the next multi-profile build start from the new core image.
    t.Button("cmdClose")->click();
    // New screen bitmaps are needed, since the last write deleted them.
    t.WriteScreens();
    t.Open();
    t.prompts.ClearLog();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);
    EXPECT_EQ(t.Boxes().back(), kComplete);
    ProfileList profiles;
    // A one-profile list naming the design file that is saved here.
    profiles[0] = (t.paths.ProgramDir() / "One.KQC").string();
    t.m.DataFile = profiles[0];
    ASSERT_TRUE(t.m.SaveData());
    RenderTarget canvas;
    PicBuffers buffers;
    // The multi-profile build uses the same paths, and with them the new core image.
    MPBuild build(t.m, t.paths, t.prompts, canvas, buffers);
    build.profileCount = 1;
    // The build reports screen 7's missing background with one box.
    t.prompts.Answer(MsgAnswer::Ok); // screen 7's missing background
    const std::optional<MPBuildStop> stop = build.Build(profiles);
    // stop->text is streamed only when stop holds a value, because gtest builds the message only
    // on failure.
    EXPECT_FALSE(stop) << stop->text;
}

TEST(WriterWindow, CancelStillWritesTheConfigurationAndTheCardButNoBackup)
{
    Writer t;
    t.WriteScreens();
    // A patterned core image, so that untouched areas can be told apart from written ones.
    const auto core = CorePattern(4);
    WriteBytes(t.paths.CoreImageFile(), core);
    t.Open();
    bool lockedWhileWriting = false;
    // A zero timer fires the next time events are processed. The write processes them, so the
    // lambda runs during the write, after the confirmation.
    QTimer::singleShot(0, [&] {
        // The close box does nothing while the write runs; the base-build box is locked.
        t.window->close();
        // While writing, the close, write, base-build and drive controls are disabled and Cancel
        // is shown.
        lockedWhileWriting = t.window->isVisible() && !t.Button("cmdClose")->isEnabled() &&
                             !t.Button("cmdCompileAll")->isEnabled() && !t.Check("chkBuildBaseImage")->isEnabled() &&
                             !t.Option(0)->isEnabled() && t.Button("cmdCancel")->isVisible();
        // Cancel is the last thing the lambda does, so the write stops early.
        t.Button("cmdCancel")->click();
    });
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);

    EXPECT_TRUE(lockedWhileWriting);
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kSfcConfirm}, kStopped}));
    // The bar stays at 0 because the write stopped after its first row.
    EXPECT_EQ(t.Find<QProgressBar>("pbFiles")->value(), 0) << "stopped after the first row";
    const auto image = ReadAll(t.paths.SDImageFile());
    // The image has the core image's length and the core's bytes past 0x4200, yet its
    // configuration and map were written.
    ASSERT_EQ(image.size(), core.size()) << "no screen was written";
    ExpectConfiguration(image, t.m);
    EXPECT_EQ(Slice(image, 0x4200, core.size() - 0x4200), Slice(core, 0x4200, core.size() - 0x4200));
    // A cancelled write still copies its image onto the card, but makes no backup and still
    // deletes the bitmaps.
    EXPECT_TRUE(ReadAll(t.Card() / "QVRTOUCH.DAT") == image);
    EXPECT_EQ(Entries(t.Card()), std::vector<std::string>{"QVRTOUCH.DAT"}) << "no backup";
    EXPECT_EQ(t.ScreenBitmaps(), 0);
    // The window stays open, since the close during the write had no effect.
    EXPECT_TRUE(t.window->isVisible());
    t.ExpectUnlocked();
}

TEST(WriterWindow, AMissingCoreImageOrCardEndsBeforeAnythingIsWritten)
{
    Writer t;
    t.WriteScreens();
    // Two-byte marker files in the image file and on the card, checked after each refusal.
    WriteBytes(t.paths.SDImageFile(), {7, 7});
    WriteBytes(t.Card() / "QVRTOUCH.DAT", {8, 8});
    // A bus on which UDisks2 never answers, so the window cannot mount E: itself.
    PrivateBus bus(t.sysDir.path()); // UDisks2 does not answer on it
    t.service = bus.Service();
    t.Open();
    // Each refusal follows a Yes to the confirmation and is answered with Ok; nothing may be
    // written and the bitmaps must stay.
    const auto refused = [&](int option, const std::string& confirm, const std::string& message) {
        t.prompts.ClearLog();
        t.prompts.Answer(MsgAnswer::Yes);
        t.prompts.Answer(MsgAnswer::Ok);
        t.WriteTo(option);
        EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", confirm},
                                                       {MsgIcon::Critical, "Write Error", message}}));
        EXPECT_EQ(ReadAll(t.paths.SDImageFile()), (std::vector<std::uint8_t>{7, 7}));
        EXPECT_EQ(ReadAll(t.Card() / "QVRTOUCH.DAT"), (std::vector<std::uint8_t>{8, 8}));
        EXPECT_EQ(t.ScreenBitmaps(), 96);
        t.ExpectUnlocked();
    };
    // No core image exists yet.
    refused(0, kSfcConfirm, "Core image file missing.\n" + t.paths.CoreImageFile().string());
    // Cut short, it would give a card without its standard pictures.
    WriteBytes(t.paths.CoreImageFile(), Pattern(1 << 20, 1));
    refused(0, kSfcConfirm,
            Quoted(t.paths.CoreImageFile()) +
                " is not a complete core image: it holds 1048576 bytes, and a core image must hold at least 84197376.");

    // A complete core image, so the checks that follow concern the drive.
    WriteBytes(t.paths.CoreImageFile(), CorePattern(1));
    // SFC onto the unmounted E: asks the user to mount it; the confirmation uses the SFC wording
    // "alter" for E:.
    refused(1,
            "This action will permanently alter data on drive E:\nand logical drives on physical drive: 2\n"
            "Do you want to continue?",
            "Drive E: (/dev/sdc) is not mounted.\nMount it (for example: udisksctl mount -b /dev/sdc) and start the "
            "write again.");

    // Changing sdb's model makes D: a different card from the one listed when the window opened.
    t.sys.Set("sdb/device/model", "Other Card\n");
    refused(0, kSfcConfirm,
            "The card in drive D: (/dev/sdb1) has changed since the drives were listed.\n"
            "Insert the card, close this window and use \"Create SD Card\" again.");

    // Removing sdb makes D: disappear.
    t.sys.Remove("sdb");
    refused(0, kSfcConfirm,
            "Drive D: (/dev/sdb1) is no longer present.\nInsert the card, close this window and use \"Create SD Card\" "
            "again.");
}

TEST(WriterWindow, LinksOnTheCardAndFilesNamedByTheProjectReachNothingOutsideTheCard)
{
    Writer t;
    t.WriteScreens();
    WriteBytes(t.paths.CoreImageFile(), CorePattern(1));
    // A folder outside the card whose files must stay as they are.
    const fs::path outside = t.root / "outside";
    fs::create_directories(outside / "folder");
    WriteBytes(outside / "victim", {1, 2, 3});
    WriteBytes(outside / "secret", {'k', 'e', 'y'}); // stands in for a key or a password file
    // The card's image name is a link to an outside file.
    fs::create_symlink(outside / "victim", t.Card() / "QVRTOUCH.DAT");
    t.Open();
    // D: is chosen once; each WriteAgain presses the write button with Yes and Ok scripted.
    t.Option(0)->click();

    // The program's own image file is not written through a link either.
    WriteBytes(outside / "image", {4, 5, 6});
    // The program's image file is checked before the card, so a link here stops the write before
    // the card is reached.
    fs::create_symlink(outside / "image", t.paths.SDImageFile());
    EXPECT_EQ(t.WriteAgain(), (Writer::Box{MsgIcon::Critical, "Write Error",
                                    "Cannot write " + Quoted(t.paths.SDImageFile()) +
                                        ": it is a symbolic link, which is not followed here. Remove the link and start again."}));
    EXPECT_EQ(ReadAll(outside / "image"), (std::vector<std::uint8_t>{4, 5, 6}));
    // Both are removed so the next write creates a plain image file.
    fs::remove(t.paths.SDImageFile());
    fs::remove(outside / "image");

    // Next, the link on the card refuses the copy, and the link is left in place.
    EXPECT_EQ(t.WriteAgain(), (Writer::Box{MsgIcon::Critical, "Write Error",
                                    "Cannot write " + Quoted(t.Card() / "QVRTOUCH.DAT") +
                                        ": it is a symbolic link, which is not followed here. Remove the link and start again."}));
    EXPECT_TRUE(fs::is_symlink(t.Card() / "QVRTOUCH.DAT"));

    // The image goes onto the card; the backup folder leads elsewhere.
    fs::remove(t.Card() / "QVRTOUCH.DAT");
    // The Backup folder is a link to an outside folder.
    fs::create_symlink(outside / "folder", t.Card() / "Backup");
    EXPECT_EQ(t.WriteAgain(), (Writer::Box{MsgIcon::Critical, "Write Error",
                                    "Cannot open the folder " + Quoted(t.Card() / "Backup") +
                                        ": it is a symbolic link, which is not followed here. Remove the link and start "
                                        "again.\nThe image itself was written onto the card; only the backup of the "
                                        "design is missing or incomplete."}));
    // The copy on the card equals the program's image file written in this run.
    EXPECT_TRUE(ReadAll(t.Card() / "QVRTOUCH.DAT") == ReadAll(t.paths.SDImageFile()));

    // A background naming a file that is no picture is left out of the backup, and said so; of a
    // picture whose header gives another size, only the picture is copied.
    fs::remove(t.Card() / "Backup");
    WriteBmp(t.root / "Stone.bmp", PatternPicture(40, 30, 9));
    std::vector<std::uint8_t> sized = EncodeBmp(PatternPicture(40, 30, 9));
    // Bytes 2 to 5 of a BMP hold its file size, little-endian; setting them to 60 makes the header
    // claim 60 bytes.
    sized[2] = 60; // the size its header gives: 60 bytes, without the pixels
    sized[3] = sized[4] = sized[5] = 0;
    // Three bytes after the picture, which must not reach the backup.
    sized.insert(sized.end(), {'k', 'e', 'y'});
    WriteBytes(t.root / "Sized.bmp", sized);
    // Screen 2 names a file that is not a BMP.
    t.m.ScreenBG[2] = (outside / "secret").string();
    t.m.ScreenBG[5] = (t.root / "Stone.bmp").string();
    t.m.ScreenBG[6] = (t.root / "Sized.bmp").string();
    // The final box turns to Exclamation and lists the one background left out, with its reason.
    EXPECT_EQ(t.WriteAgain(), (Writer::Box{MsgIcon::Exclamation, "Write Data",
                                    "Write Data Complete\n1 background was not copied into the backup on the card, not "
                                    "being a readable picture:\nCannot read " + Quoted(outside / "secret") +
                                        " as a picture: it is not a BMP file."}));
    // Screen05 and Screen06 are copied; nothing is copied for screen 2.
    EXPECT_EQ(Entries(t.Card() / "Backup"), (std::vector<std::string>{"Backup.KQC", "Screen05.BMP", "Screen06.BMP"}));
    sized.resize(sized.size() - 3);
    // Screen06 equals the file without its three trailing bytes: the copy keeps the whole picture,
    // not the 60 bytes the header gives, and stops at the picture's end.
    EXPECT_EQ(ReadAll(t.Card() / "Backup" / "Screen06.BMP"), sized);
    // The outside folder keeps its entries, the linked folder stays empty and the first linked
    // file is unchanged.
    EXPECT_EQ(Entries(outside), (std::vector<std::string>{"folder", "secret", "victim"}));
    EXPECT_TRUE(fs::is_empty(outside / "folder"));
    EXPECT_EQ(ReadAll(outside / "victim"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(WriterWindow, ACardThatRefusesTheImageKeepsItsOldOneAndACardWithRoomForOneImageIsWrittenOver)
{
    Writer t;
    t.WriteScreens();
    WriteBytes(t.paths.CoreImageFile(), CorePattern(1));
    const auto old = Pattern(3000, 6);
    const fs::path onCard = t.Card() / "QVRTOUCH.DAT";
    WriteBytes(onCard, old);
    // The card's image file is made read-only.
    ASSERT_EQ(::chmod(onCard.c_str(), 0444), 0);
    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);
    // The window reports the file as read-only and copies nothing.
    EXPECT_EQ(t.Boxes().back(), (Writer::Box{MsgIcon::Critical, "Write Error",
                                             "Cannot write " + Quoted(onCard) + ": the file is read-only."}));
    EXPECT_EQ(ReadAll(onCard), old);
    // No leftover files and no backup appear beside the old image.
    EXPECT_EQ(Entries(t.Card()), std::vector<std::string>{"QVRTOUCH.DAT"}) << "no litter, no backup";
    EXPECT_EQ(t.ScreenBitmaps(), 96);
    t.ExpectUnlocked();

    // Once the file is writable again, the write succeeds.
    ASSERT_EQ(::chmod(onCard.c_str(), 0644), 0);
    EXPECT_EQ(t.WriteAgain(), kComplete);
    EXPECT_TRUE(ReadAll(onCard) == ReadAll(t.paths.SDImageFile()));

    // A card with room for one image: the old one is written over where it stands.
    struct stat before {}, after {};
    // The inode before the write, kept to show an in-place write.
    ASSERT_EQ(::stat(onCard.c_str(), &before), 0);
    rlimit limit{};
    std::optional<rlimit> small;
    // Reporting 1 MiB free leaves the card no room for a second copy. Once small is set, the same
    // call also lowers the size limit, so the write that follows fails partway.
    t.freeBytes = [&](const FolderHandle&) {
        if (small) // a card that stops taking bytes halfway
            ::setrlimit(RLIMIT_FSIZE, &*small);
        return std::optional<std::uint64_t>(1 << 20);
    };
    t.m.SetScreen(0);
    // A changed design, so the new image differs from the one on the card.
    t.m.SetBtnType(0, 1); // a new design
    t.WriteScreens();
    t.Open();
    t.Option(0)->click();
    EXPECT_EQ(t.WriteAgain(), kComplete);
    ASSERT_EQ(::stat(onCard.c_str(), &after), 0);
    // Same inode: the file was written over where it stands rather than replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(ReadAll(onCard) == ReadAll(t.paths.SDImageFile()));

    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &limit);
    small = limit;
    // With a 1 MiB limit, writing over the image fails past its first MiB.
    small->rlim_cur = 1 << 20;
    t.WriteScreens();
    t.Open();
    t.Option(0)->click();
    // The limit and the signal are restored right after this write.
    const Writer::Box failed = t.WriteAgain();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    // The message says the old image was being written over and is now incomplete.
    EXPECT_EQ(failed, (Writer::Box{MsgIcon::Critical, "Write Error",
                                   "Cannot write " + Quoted(onCard) + ": File too large.\nThe card had no room for a "
                                   "second copy of the image, so the old image on it was being written over and is now "
                                   "incomplete. Write the card again."}));
    EXPECT_EQ(t.ScreenBitmaps(), 96);
    t.ExpectUnlocked();
}

TEST(WriterWindow, SkippedPicturesAreListedInsteadOfComplete)
{
    Writer t;
    t.WriteScreens();
    WriteBytes(t.paths.CoreImageFile(), CorePattern(1));
    // One screen bitmap is removed.
    const fs::path missing = t.paths.BMPImagesDir() / "SR0L05.BMP";
    fs::remove(missing);
    const fs::path wrong = t.paths.BMPImagesDir() / "SR0L09.BMP";
    // Another is replaced by 4 bytes, too short to be a picture.
    WriteBytes(wrong, {'B', 'M', 1, 2});
    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);

    ASSERT_EQ(t.Boxes().size(), 2u);
    const Writer::Box box = t.Boxes()[1];
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.title, "Write Data");
    // Only the start of the text is pinned: the count, the missing file with its reason, then the
    // second file's name. The reason given for the short file is not fixed.
    EXPECT_TRUE(box.text.starts_with("Write Data Incomplete.\n2 pictures were not written:\nCannot open " + Quoted(missing) +
                                     ": No such file or directory.\n" + Quoted(wrong)))
        << box.text;
    // Skipped pictures still let the image reach the card with a backup, and the bitmaps are
    // deleted.
    EXPECT_TRUE(fs::exists(t.Card() / "QVRTOUCH.DAT"));
    EXPECT_TRUE(fs::exists(t.Card() / "Backup" / "Backup.KQC"));
    EXPECT_EQ(t.ScreenBitmaps(), 0);
}

TEST(WriterWindow, TheBaseBuildGestureAndACancelledBaseBuild)
{
    Writer t;
    t.WriteScreens();
    const auto core = CorePattern(8);
    WriteBytes(t.paths.CoreImageFile(), core);
    t.Open();
    QWidget* warning = t.Find("lblWarning");
    QCheckBox* base = t.Check("chkBuildBaseImage");
    // An Alt click while there is no RawImages folder leaves the box hidden.
    QTest::mouseClick(warning, Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(base->isHidden()) << "only where the standard pictures are installed";

    fs::create_directories(t.paths.RawImagesDir());
    // A plain click, Shift with Alt, and the right button with Alt all leave it hidden.
    QTest::mouseClick(warning, Qt::LeftButton);
    QTest::mouseClick(warning, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
    QTest::mouseClick(warning, Qt::RightButton, Qt::AltModifier);
    EXPECT_TRUE(base->isHidden());
    // The left button with Alt and Control reveals it, so an extra Control is allowed while an
    // extra Shift is not.
    QTest::mouseClick(warning, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(base->isHidden());
    EXPECT_FALSE(base->isChecked());

    // Cancelled at once: the card gets the unfinished image, the core image stays.
    base->click();
    // Cancel is clicked the first time the write processes events.
    QTimer::singleShot(0, [&] { t.Button("cmdCancel")->click(); });
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);
    EXPECT_EQ(t.Boxes().back(), kStopped);
    // A cancelled build does not replace the core image.
    EXPECT_EQ(ReadAll(t.paths.CoreImageFile()), core);
    const auto image = ReadAll(t.paths.SDImageFile());
    // 0x4200 bytes: the configuration and the device map, with no picture.
    EXPECT_EQ(image.size(), 0x4200u) << "an empty image with the configuration";
    EXPECT_TRUE(ReadAll(t.Card() / "QVRTOUCH.DAT") == image);
    // The box is enabled again after the write.
    EXPECT_TRUE(base->isEnabled());

    // Raw mode has no base build.
    t.m.SetSDFormat(1);
    t.prompts.ClearLog();
    t.Open();
    t.prompts.Answer(MsgAnswer::Ok);
    // In Raw mode the gesture shows a message instead of the check box.
    QTest::mouseClick(t.Find("lblWarning"), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::None, "QVR Brivane KX4 Pro", "Must use SFC to build base image file."}}));
    EXPECT_TRUE(t.Check("chkBuildBaseImage")->isHidden());
}

namespace {

// Raw confirmations say "erase" and "all logical drives"; SFC ones say "alter" and "logical
// drives".
const std::string kRawConfirmD = "This action will permanently erase data on drive D:\n"
                                 "and all logical drives on physical drive: 1\nDo you want to continue?";
const std::string kSfcConfirmE = "This action will permanently alter data on drive E:\n"
                                 "and logical drives on physical drive: 2\nDo you want to continue?";
using Call = FakeUDisks2::Call;

// A Raw design of the 16 screens only.
void RawScreens(Writer& t)
{
    // Raw format without the standard pictures, so only the configuration, the map and the 16
    // screens are written.
    t.m.SetSDFormat(1);
    t.m.IncludeStdFlag = false;
    t.WriteScreens();
}

// A core image as long as the card layout, all zero.
void EmptyCoreImage(Writer& t)
{
    // The folder is created first, then an empty file, which resize_file extends with zero bytes
    // to the end of the last slot.
    fs::create_directories(t.paths.CoreImageFile().parent_path());
    WriteBytes(t.paths.CoreImageFile(), {});
    fs::resize_file(t.paths.CoreImageFile(), ImgOffset(kImgCount - 1) + SlotSize(kImgCount - 1));
}

} // namespace

TEST(WriterWindow, ARawWriteByAUserWithoutAccessToTheCardGoesThroughUDisks2AndEqualsRootsWrite)
{
    // The card E: as a Raw write of the screens leaves it, written by root itself or by a user
    // without access to its node, through UDisks2.
    const auto written = [](bool byUser) {
        Writer t;
        RawScreens(t);
        // WriterUDisks2 makes the node images itself; without it, sdc's image is made here.
        std::optional<WriterUDisks2> d;
        if (byUser)
            d.emplace(t);
        else
            t.sys.Image("sdc", "8:32", 256);
        t.Open();
        t.prompts.Answer(MsgAnswer::Yes);
        t.prompts.Answer(MsgAnswer::Ok);
        {
            // The denied access lasts only for the write and ends before the node is read back.
            std::optional<WithoutDeviceAccess> user;
            if (byUser)
                user.emplace(std::vector<fs::path>{t.sysDir / "dev/sdb", t.sysDir / "dev/sdb1", t.sysDir / "dev/sdc"},
                             std::vector<fs::path>{t.root.path(), t.sysDir.path()},
                             std::vector<fs::path>{t.paths.BMPImagesDir()});
            t.WriteTo(1);
        }
        EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kRawConfirmE}, kComplete}));
        if (d) {
            // Exactly one call, opening sdc read-write with O_EXCL, so the whole write needs only
            // one password request.
            EXPECT_EQ(d->udisks.Calls(), (std::vector<Call>{{"OpenDevice", "sdc", "rw", O_EXCL}}))
                << "one open, one password";
        }
        EXPECT_EQ(t.ScreenBitmaps(), 0);
        t.ExpectUnlocked();
        return ReadAll(t.sysDir / "dev/sdc");
    };
    // Written by root first; those bytes must hold the screens.
    const auto byRoot = written(false);
    ExpectScreens(byRoot);
    // Written through UDisks2, the bytes are identical.
    EXPECT_TRUE(written(true) == byRoot);
}

TEST(WriterWindow, UDisks2UnmountsTheCardBeforeARawWriteAndMountsItForAnSfcCopy)
{
    Writer t;
    RawScreens(t);
    WriterUDisks2 d(t);
    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(0);
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kRawConfirmD}, kComplete}));
    // D: is mounted, so a Raw write asks UDisks2 to unmount sdb1 and then opens the node itself.
    EXPECT_EQ(d.udisks.Calls(), (std::vector<Call>{{"Unmount", "sdb1", "", 0}})) << "opened by root itself";
    ExpectConfiguration(ReadAll(t.sysDir / "dev/sdb1"), t.m);
    ExpectScreens(ReadAll(t.sysDir / "dev/sdb1"));
    // D: is no longer mounted after the write.
    EXPECT_EQ(FindDrive(DiscoverDrives(t.sys.Tables()), 'D')->mountPoint, "");
    t.Button("cmdClose")->click();

    // SFC onto the unmounted card sdc: mounted where UDisks2 chooses, and left mounted.
    t.m.SetSDFormat(0);
    // SFC again, with fresh bitmaps and an all-zero core image as long as the layout.
    t.WriteScreens();
    EmptyCoreImage(t);
    // UDisks2 will mount sdc at /media/u/CARD.
    d.udisks.Filesystem("sdc", "/media/u/CARD");
    t.prompts.ClearLog();
    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(1);
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", kSfcConfirmE}, kComplete}));
    // The second call mounts sdc, and nothing unmounts it afterwards.
    EXPECT_EQ(d.udisks.Calls().back(), (Call{"Mount", "sdc", "", 0}));
    EXPECT_EQ(d.udisks.Calls().size(), 2u);
    // The mount point lies under the fake root.
    const fs::path card = t.sysDir / "root/media/u/CARD";
    EXPECT_EQ(Entries(card), (std::vector<std::string>{"Backup", "QVRTOUCH.DAT"}));
    EXPECT_EQ(fs::file_size(card / "QVRTOUCH.DAT"), fs::file_size(t.paths.CoreImageFile()));
    EXPECT_TRUE(ReadAll(card / "QVRTOUCH.DAT") == ReadAll(t.paths.SDImageFile()));
    EXPECT_EQ(FindDrive(DiscoverDrives(t.sys.Tables()), 'E')->mountPoint, "/media/u/CARD");
}

TEST(WriterWindow, WhatUDisks2RefusesEndsTheWriteWithItsMessageAndNothingWritten)
{
    // One refusal: the format, the drive option, how UDisks2 fails and the error text expected.
    struct Case {
        bool raw;
        int option;
        std::function<void(FakeUDisks2&)> setup;
        std::string message; // "@" stands for the image file of sdc
    };
    const std::vector<Case> cases = {
        {true, 0, [](FakeUDisks2& u) { u.Fail("sdb1", "Unmount", "org.freedesktop.UDisks2.Error.DeviceBusy"); },
         "Could not unmount /media/u/QVR (/dev/sdb1).\n/dev/sdb1 is in use by the system or another program.\n"
         "Close the files and programs that use it, then start the write again."},
        {true, 0, [](FakeUDisks2& u) { u.Fail("sdb1", "Unmount", "org.freedesktop.UDisks2.Error.NotAuthorizedDismissed"); },
         "Could not unmount /media/u/QVR (/dev/sdb1).\n"
         "Access to /dev/sdb1 was not granted: the request for the password was cancelled."},
        {true, 1, [](FakeUDisks2& u) { u.Fail("sdc", "OpenDevice", "org.freedesktop.UDisks2.Error.NotAuthorizedDismissed"); },
         "Could not open physical drive 2\nAccess to @ was not granted: the request for the password was cancelled."},
        // As the real daemon answers: a card held elsewhere, and no authentication agent.
        {true, 1, [](FakeUDisks2& u) {
             u.Fail("sdc", "OpenDevice", "org.freedesktop.UDisks2.Error.Failed",
                    "Error opening device /dev/sdc: Device or resource busy");
         },
         "Could not open physical drive 2\n@ is in use by the system or another program.\n"
         "Close the files and programs that use it, then start the write again."},
        {true, 1, [](FakeUDisks2& u) { u.Fail("sdc", "OpenDevice", "org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain"); },
         "Could not open physical drive 2\nAccess to @ needs a password, but no program was there to ask for it: no "
         "authentication agent runs in this desktop session.\nStart the designer from a desktop session that has "
         "one, or give this user access to @ (on Debian: membership of the group \"disk\")."},
        {false, 1, [](FakeUDisks2& u) {
             u.Filesystem("sdc", "/media/u/CARD");
             u.Fail("sdc", "Mount", "org.freedesktop.UDisks2.Error.NotAuthorized");
         },
         "Drive E: (/dev/sdc) could not be mounted.\nAccess to /dev/sdc was not granted: the password was not given "
         "or not accepted, or this user may not use the device."},
        {false, 1, [](FakeUDisks2& u) {
             u.Filesystem("sdc", "/media/u/CARD");
             u.Fail("sdc", "Mount", "org.freedesktop.UDisks2.Error.Failed",
                    "Error mounting /dev/sdc at /media/u/CARD: wrong fs type\n");
         },
         "Drive E: (/dev/sdc) could not be mounted.\nUDisks2 answered: Error mounting /dev/sdc at /media/u/CARD: "
         "wrong fs type"},
        // Mounted where no card of the desktop is mounted: nothing is copied there.
        {false, 1, [](FakeUDisks2& u) { u.Filesystem("sdc", "/home/u/elsewhere"); },
         "Drive E: (/dev/sdc) could not be mounted.\nThe mount table does not show /dev/sdc mounted at /home/u/elsewhere."},
    };
    // Each case runs on a fresh Writer and a fresh fake UDisks2.
    for (const Case& c : cases) {
        Writer t;
        RawScreens(t);
        t.m.SetSDFormat(c.raw ? 1 : 0);
        // A core image exists, so the SFC cases get as far as mounting.
        EmptyCoreImage(t);
        WriterUDisks2 d(t);
        c.setup(d.udisks);
        std::string message = c.message;
        // Every "@" becomes the path of sdc's image node.
        for (auto at = message.find('@'); at != std::string::npos; at = message.find('@'))
            message.replace(at, 1, (t.sysDir / "dev/sdc").string());
        t.Open();
        t.prompts.Answer(MsgAnswer::Yes);
        t.prompts.Answer(MsgAnswer::Ok);
        {
            // sdc's node is denied, so opening it has to go through UDisks2.
            const WithoutDeviceAccess user({t.sysDir / "dev/sdc"}, {t.root.path(), t.sysDir.path()});
            t.WriteTo(c.option);
        }
        // The confirmation text depends on the format and, in Raw mode, on the drive.
        const std::string confirm = c.raw ? (c.option == 0 ? kRawConfirmD : kRawConfirmE) : kSfcConfirmE;
        EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{{MsgIcon::Question, "Write Data", confirm},
                                                       {MsgIcon::Critical, "Write Error", message}}));
        // Exactly one UDisks2 call, the one that failed.
        EXPECT_EQ(d.udisks.Calls().size(), 1u) << message;
        for (const char* image : {"sdb", "sdb1", "sdc"}) {
            const auto bytes = ReadAll(t.sysDir / "dev" / image);
            // Every image keeps its fill; the emptiness check stops all_of from passing on a
            // missing file.
            EXPECT_TRUE(!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xEE; }))
                << image;
        }
        // No SD image file exists after any of the cases.
        EXPECT_FALSE(fs::exists(t.paths.SDImageFile()));
        // The card folder either does not exist or is empty.
        EXPECT_FALSE(fs::exists(t.sysDir / "root/media/u/CARD") && !Entries(t.sysDir / "root/media/u/CARD").empty());
        EXPECT_EQ(t.ScreenBitmaps(), 96);
        t.ExpectUnlocked();
    }
}

TEST(WriterWindow, AMountAnsweredAfterTheWaitIsUndone)
{
    Writer t;
    RawScreens(t);
    t.m.SetSDFormat(0);
    EmptyCoreImage(t);
    WriterUDisks2 d(t);
    // Each answer is waited for 20 ms.
    t.service = d.bus.Service(std::chrono::milliseconds(20));
    d.udisks.Filesystem("sdc", "/media/u/CARD");
    // The Mount request is held unanswered.
    d.udisks.Hold("sdc", "Mount"); // polkit's password request left open
    t.Open();
    t.prompts.Answer(MsgAnswer::Yes);
    t.prompts.Answer(MsgAnswer::Ok);
    t.WriteTo(1);
    EXPECT_EQ(t.Boxes(), (std::vector<Writer::Box>{
                             {MsgIcon::Question, "Write Data", kSfcConfirmE},
                             {MsgIcon::Critical, "Write Error",
                              "Drive E: (/dev/sdc) could not be mounted.\nUDisks2 did not answer in time. Should it "
                              "still be asking for a password, cancel that request, then start the write again."}}));
    t.ExpectUnlocked();

    // The password is given at last: the daemon mounts the card, which the program then unmounts.
    d.udisks.Release();
    // qWaitFor processes events until two calls are seen or its timeout passes; the program's
    // Unmount is sent during that event processing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.udisks.Calls().size() == 2; }));
    EXPECT_EQ(d.udisks.Calls(), (std::vector<Call>{{"Mount", "sdc", "", 0}, {"Unmount", "sdc", "", 0}}));
    // E: is unmounted again and nothing was copied to its mount point.
    EXPECT_EQ(FindDrive(DiscoverDrives(t.sys.Tables()), 'E')->mountPoint, "");
    EXPECT_TRUE(Entries(t.sysDir / "root/media/u/CARD").empty());
}
