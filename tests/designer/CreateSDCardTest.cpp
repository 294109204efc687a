// "Create SD Card" from the menu: the pictures on disk, the designer as it was, and the SD card
// writer over a complete set of pictures.
#include "DesignerFixture.h"
#include "FakeSystem.h"

#include "assets/Bmp.h"
#include "designer/render/Renderer.h"
#include "sdcard/frmOrvelSDWrite.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

using namespace kx4;
using kx4::test::Designer;

namespace {

// Calls `act` once with the writer window as soon as it is shown modally.
std::unique_ptr<QTimer> WhenWriterOpens(std::function<void(frmOrvelSDWrite&)> act)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, act] {
        if (auto* w = qobject_cast<frmOrvelSDWrite*>(QApplication::activeModalWidget())) {
            t->stop();
            act(*w);
        }
    });
    timer->start();
    return timer;
}

// A card reader with a card, for the writer to list.
struct Drives {
    test::TempDir dir;
    test::FakeSystem sys{dir.path()};
    Drives() { sys.Disk("sdb", "8:16", 15523840, true, "SD/MMC"); }
    CardSystem System() const { return {sys.Tables(), sys.Nodes(), dir / "root"}; }
};

QString Text(QWidget& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

} // namespace

TEST(CreateSDCard, WritesEveryPictureOpensTheWriterAndRedrawsAfterIt)
{
    Designer d;
    Drives drives;
    frmOrvel& w = d.Start();
    w.SetCardSystem(drives.System());
    d.project.SetScreen(3);
    d.project.SetBtnType(0, 1);
    d.project.SetBtnImage(0, 5);
    d.project.SetBtnSize(0, 2);
    d.project.SetBtnLeft(0, 10);
    d.project.SetBtnTop(0, 20);
    d.List("cboScreenNumber")->setCurrentIndex(3);
    d.Find<QCheckBox>("chkHideTitleBG")->setChecked(true);
    const bool modified = d.project.DataChanged;

    int bitmapsWhenOpened = 0;
    QStringList texts;
    const auto watch = WhenWriterOpens([&](frmOrvelSDWrite& writer) {
        for (const char* name : {"SR0L00.BMP", "SR0L15.BMP", "SR1P07.BMP", "SR2P15.BMP"})
            bitmapsWhenOpened += std::filesystem::exists(d.paths.BMPImagesDir() / name);
        texts << writer.windowTitle() << writer.findChild<QRadioButton*>("optDrive_0")->text()
              << Text(writer, "lblDspDim") << Text(writer, "lblWarning").section('\n', 0, 0)
              << writer.findChild<QPushButton*>("cmdCompileAll")->text();
        // Changed while the writer is open; the designer shows it once the writer has closed.
        d.project.ScreenBG[3] = "[&H0000FF&]";
        writer.findChild<QPushButton*>("cmdClose")->click();
    });
    d.Action("mnuProgram")->trigger();

    EXPECT_EQ(bitmapsWhenOpened, 4);
    EXPECT_EQ(texts, (QStringList{"QVR Brivane Touch SD Card Writer", "D:  Removable /  Drive:1", " 480 x 272 Landscape",
                                  " Brivane Touch firmware revision 03.xx or higher required.", "Write To SD Card"}));
    EXPECT_EQ(d.Pixel(300, 200), 0xFF0000u) << "redrawn after the writer closed";
    EXPECT_TRUE(std::filesystem::exists(d.paths.PreviewDir() / "Screen 00 Home.BMP"));
    EXPECT_TRUE(std::filesystem::exists(d.paths.PreviewDir() / "Screen 03.BMP"));
    EXPECT_EQ(d.project.CurScreen, 3);
    EXPECT_EQ(d.project.ScrBase, 3 * 1024);
    EXPECT_EQ(d.project.DsnBase, 3 * 2048);
    EXPECT_EQ(d.List("cboScreenNumber")->currentIndex(), 3);
    EXPECT_FALSE(d.Find<QCheckBox>("chkHideTitleBG")->isChecked());
    EXPECT_EQ(d.project.DataChanged, modified) << "rendering is no edit";
    EXPECT_EQ(d.project.GetBtnTxtX(0), 165);
    // The layout area is back at the design's size: 480 x 272 inside a 2-pixel border.
    EXPECT_EQ(d.Find<QWidget>("picLayoutSurface")->size(), QSize(480, 272));
    EXPECT_TRUE(d.prompts.Log().empty());
}

TEST(CreateSDCard, NoWriterAfterARefusedOrFailedRendering)
{
    Designer d;
    Drives drives;
    d.Start().SetCardSystem(drives.System());
    int opened = 0;
    const auto watch = WhenWriterOpens([&](frmOrvelSDWrite& writer) {
        ++opened;
        writer.findChild<QPushButton*>("cmdClose")->click();
    });

    d.project.SetSDFormat(1);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuProgram")->trigger();
    ASSERT_EQ(d.prompts.Log().size(), 1u);
    EXPECT_EQ(d.prompts.Log()[0].title, "Raw Format Error");
    EXPECT_EQ(d.prompts.Log()[0].text, "Raw image folder missing.\nUse SFC mode or Contact QVR");
    EXPECT_EQ(d.prompts.Log()[0].icon, MsgIcon::Information);
    EXPECT_FALSE(std::filesystem::exists(d.paths.BMPImagesDir() / "SR0L00.BMP"));

    // A screen bitmap that is a symbolic link: the file it names stays as it was.
    d.project.SetSDFormat(0);
    const std::filesystem::path elsewhere = d.root / "elsewhere.bmp";
    test::WriteBytes(elsewhere, {1, 2});
    std::filesystem::create_symlink(elsewhere, d.paths.BMPImagesDir() / "SR1L04.BMP");
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuProgram")->trigger();
    ASSERT_EQ(d.prompts.Log().size(), 2u);
    EXPECT_EQ(d.prompts.Log()[1].text, "Cannot write " + Quoted(d.paths.BMPImagesDir() / "SR1L04.BMP") +
                                           ": it is a symbolic link, which is not followed here. Remove the link and start again.");
    EXPECT_EQ(test::ReadBytes(elsewhere), (std::vector<std::uint8_t>{1, 2}));

    // A picture that cannot be saved: BMPImages is a file.
    std::filesystem::remove_all(d.paths.BMPImagesDir());
    test::WriteBytes(d.paths.BMPImagesDir(), {1});
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuProgram")->trigger();
    ASSERT_EQ(d.prompts.Log().size(), 3u);
    EXPECT_EQ(d.prompts.Log()[2].icon, MsgIcon::Critical);
    EXPECT_EQ(d.prompts.Log()[2].title, "Create SD Card");

    // The logo of Home that is there but cannot be read: no missing logo. Its box is the one the
    // layout shows for it.
    std::filesystem::remove(d.paths.BMPImagesDir());
    const auto logo = d.paths.BMPImagesDir() / "QVRS0_L.BMP";
    std::filesystem::create_directories(logo);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuProgram")->trigger();
    ASSERT_EQ(d.prompts.Log().size(), 4u);
    EXPECT_EQ(d.prompts.Log()[3].icon, MsgIcon::Information);
    EXPECT_EQ(d.prompts.Log()[3].title, "Picture Not Readable");
    EXPECT_EQ(d.prompts.Log()[3].text, Quoted(logo) + " is a folder.");
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);
}

TEST(CreateSDCard, SixteenBackgroundsOfSixtyFourMegapixelsInAKilobyteEachTakeLittleMemory)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "its shadow memory takes more address space than any limit leaves";
#else
    Designer d;
    Drives drives;
    d.Start().SetCardSystem(drives.System());
    // 8000 x 8000 run-length coded: colour 0 of each file its own, then moves up to the top row,
    // ten pixels of white there, and the end. Whole, each would take 256 MB.
    const auto colour0 = [](int s) { return qRgb(s * 10, 100, 255 - s * 10); };
    for (int s = 0; s < kScreenCount; ++s) {
        std::vector<std::uint8_t> f(14 + 40 + 256 * 4, 0);
        f[0] = 'B';
        f[1] = 'M';
        test::Put32(f, 10, static_cast<std::uint32_t>(f.size()));
        test::Put32(f, 14, 40);
        test::Put32(f, 18, 8000);
        test::Put32(f, 22, 8000);
        test::Put16(f, 26, 1);
        test::Put16(f, 28, 8);
        test::Put32(f, 30, 1);
        test::Put32(f, 54, colour0(s) & 0xFFFFFF);
        test::Put32(f, 58, 0xFFFFFF);
        for (int up = 7999; up > 0; up -= 255)
            f.insert(f.end(), {0, 2, 0, static_cast<std::uint8_t>(std::min(up, 255))});
        f.insert(f.end(), {10, 1, 0, 1});
        const auto file = d.root / ("Vast " + std::to_string(s) + ".bmp");
        test::WriteBytes(file, f);
        d.project.ScreenBG[static_cast<std::size_t>(s)] = file.string();
    }
    int opened = 0;
    const auto watch = WhenWriterOpens([&](frmOrvelSDWrite& writer) {
        ++opened;
        writer.findChild<QPushButton*>("cmdClose")->click();
    });
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    d.Action("mnuProgram")->trigger();
    ::setrlimit(RLIMIT_AS, &saved);

    EXPECT_TRUE(d.prompts.Log().empty());
    EXPECT_EQ(opened, 1);
    for (int s = 0; s < kScreenCount; ++s) {
        QImage card;
        ASSERT_TRUE(ReadBmpFile(d.paths.BMPImagesDir() / CardBitmapName(0, false, s), card));
        EXPECT_EQ(card.pixel(9, 0), qRgb(255, 255, 255)) << s;
        EXPECT_EQ(card.pixel(10, 0), colour0(s)) << s;
        EXPECT_EQ(card.pixel(479, 271), colour0(s)) << s;
    }
#endif
}

TEST(CreateSDCard, AMissingBackgroundIsReportedOnceForTheWholeCommand)
{
    Designer d;
    Drives drives;
    d.Start().SetCardSystem(drives.System());
    const std::string gone = (d.root / "Gone.bmp").string();
    d.project.ScreenBG[3] = gone;
    d.project.ScreenBG[5] = (d.root / "Also gone.bmp").string();
    d.prompts.Answer(MsgAnswer::Ok);
    d.List("cboScreenNumber")->setCurrentIndex(3);
    d.prompts.ClearLog();
    // Drawn for the card, for the preview, on the layout after the drawing and after the writer.
    const auto watch = WhenWriterOpens([](frmOrvelSDWrite& writer) { writer.findChild<QPushButton*>("cmdClose")->click(); });
    d.prompts.Answer(MsgAnswer::Ok);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuProgram")->trigger();

    std::vector<std::string> texts;
    for (const auto& asked : d.prompts.Log())
        texts.push_back(asked.title + ": " + asked.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"File Missing: File Not Found\n" + gone,
                                               "File Missing: File Not Found\n" + d.project.ScreenBG[5]}));
    EXPECT_EQ(d.Pixel(300, 200), 0xFFFFFFu);

    // The next command reports it again.
    d.prompts.ClearLog();
    d.prompts.Answer(MsgAnswer::Ok);
    d.List("cboScreenNumber")->setCurrentIndex(5);
    d.prompts.Answer(MsgAnswer::Ok);
    d.List("cboScreenNumber")->setCurrentIndex(3);
    EXPECT_EQ(d.prompts.Log().size(), 2u);
}
