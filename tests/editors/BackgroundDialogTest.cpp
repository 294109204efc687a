// The background dialog as a user runs it: the background strings of the saved file after each
// choice, the swatches as drawn, and the files "Browse" takes or refuses.
#include "EditorFixture.h"
#include "TextFit.h"

#include "assets/Bmp.h"
#include "data/ProjectFiles.h"
#include "editors/BackgroundChoice.h"
#include "editors/frmOrvelBGSel.h"
#include "platform/Paths.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace kx4;
using namespace kx4::test;
namespace fs = std::filesystem;

namespace {

// The screen every dialog in these tests opens on. Other screens, such as 0 and 5, are checked to
// keep their stored text after a save.
constexpr int kScreen = 6;
// The Browse request must carry exactly this filter: description and pattern pairs separated by
// '|'.
constexpr const char* kFilter = "BMP Images (*.BMP)|*.BMP|All Files (*.*)|*.*";

// Runs the dialog against the fixture's m, host and prompts, reading results back through Saved().
// Press clicks the buttons and Find looks up widgets by object name.
class BackgroundDialog : public EditorTest {
protected:
    // The paths are rooted in the test's own folder, so every picture and library folder a test
    // makes lands there. DataChanged starts false so tests can check that only a save sets it.
    BackgroundDialog() : paths(root.path()) { m.DataChanged = false; }

    // Opens the dialog on kScreen after it has been given the background text.
    std::unique_ptr<frmOrvelBGSel> OpenBG(const std::string& background)
    {
        // The text is stored and the screen selected before the dialog is built, so it opens
        // showing that text.
        m.ScreenBG[kScreen] = background;
        m.SetScreen(kScreen);
        auto dialog = std::make_unique<frmOrvelBGSel>(m, host, prompts, paths);
        dialog->show();
        // Lets the work queued by show() finish before a test inspects widgets or grabs pixels.
        QApplication::processEvents();
        return dialog;
    }

    // The 16 background strings of the saved file, as their bytes.
    std::vector<std::string> SavedBackgrounds()
    {
        // Parses the serialized project: kPanelTablesBytes of panel tables come first, then
        // kScreenCount length-prefixed strings.
        const std::vector<std::uint8_t> bytes = Saved();
        std::vector<std::string> out;
        std::size_t at = kPanelTablesBytes;
        for (int s = 0; s < kScreenCount; ++s) {
            // The length is two bytes, low byte first; << binds tighter than |, so bytes 0x0A 0x01
            // give 10 + 256 = 266. A length running past the end makes at() throw.
            const std::size_t n = bytes.at(at) | bytes.at(at + 1) << 8;
            at += 2;
            out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        }
        // Reaching exactly the end proves that every prefix matched its string and that the
        // strings close the file.
        EXPECT_EQ(at, bytes.size());
        return out;
    }

    static QScrollBar* Bar(QWidget* d, const char* name) { return Find<QScrollBar>(d, name); }
    static std::vector<int> Bars(QWidget* d)
    {
        // Red, green, blue in that order; every expected vector below follows it.
        return {Bar(d, "hsRed")->value(), Bar(d, "hsGrn")->value(), Bar(d, "hsBlu")->value()};
    }
    static std::vector<QString> Captions(QWidget* d)
    {
        return {Find<QLabel>(d, "lblCCRed")->text(), Find<QLabel>(d, "lblCCGrn")->text(), Find<QLabel>(d, "lblCCBlu")->text()};
    }
    static QRadioButton* Option(QWidget* d, int i) { return Find<QRadioButton>(d, QString("optBG_%1").arg(i)); }
    // The selected-colour swatch as drawn.
    static QRgb SelectedSwatch(QWidget* d)
    {
        QWidget* swatch = Find<QWidget>(d, "lblStdCol_35");
        // QRgb is 0xAARRGGBB, so masking drops alpha and leaves red in the high byte. This is the
        // reverse of the saved text, which keeps red in the low byte.
        return swatch->grab().toImage().pixel(swatch->width() / 2, swatch->height() / 2) & 0xFFFFFF;
    }
    static void ClickSwatch(QWidget* d, int i) { QTest::mouseClick(Find<QWidget>(d, QString("lblStdCol_%1").arg(i)), Qt::LeftButton); }
    static std::string ShownPath(QWidget* d) { return ShownToolTip(*Find<QLabel>(d, "lblBMP")).toStdString(); }

    // Writes a 40×30 picture filled with one colour into the library folder, creating the folders
    // first, and returns its path.
    fs::path Picture(const std::string& name, QRgb color = qRgb(10, 20, 30))
    {
        const fs::path file = paths.BMPLibraryDir() / name;
        fs::create_directories(file.parent_path());
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(color);
        EXPECT_TRUE(WriteBmpFile(file, img));
        return file;
    }

    Paths paths;
};

} // namespace

TEST_F(BackgroundDialog, AWhiteScreenOpensAsSolidWhiteAndSaveStoresItWithoutBracket)
{
    // A saved colour still holding its closing bracket opens on the colour option with every bar
    // at 255.
    auto d = OpenBG("[&HFFFFFF&]");
    EXPECT_EQ(d->windowTitle(), "Select Background");
    EXPECT_TRUE(Option(d.get(), 0)->isChecked());
    EXPECT_EQ(Bars(d.get()), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Captions(d.get()), (std::vector<QString>{"255", "255", "255"}));
    EXPECT_EQ(SelectedSwatch(d.get()), 0xFFFFFFu);
    EXPECT_FALSE(m.DataChanged) << "opening changes nothing";

    Press(d.get(), "cmdClose");
    EXPECT_FALSE(d->isVisible());
    // Save rewrites the colour in its own form, which has no closing bracket.
    EXPECT_EQ(SavedBackgrounds()[kScreen], "[&HFFFFFF&");
    EXPECT_TRUE(m.DataChanged);
    // A save counts once in host.marks. Redrawing is left to the designer after the dialog closes.
    EXPECT_EQ(host.marks, 1);
    EXPECT_TRUE(host.redraws.empty()) << "the designer redraws after the close";
}

// The hex digits are read as blue, green, red, so "[&H123456&" opens with red 0x56, green 0x34 and
// blue 0x12.
TEST_F(BackgroundDialog, ColourTextsOpenWithRedInTheLowByte)
{
    struct Case {
        const char* text;
        std::vector<int> bars;
        QRgb swatch;
    };
    for (const Case& c : {Case{"[&H0000FF&]", {255, 0, 0}, 0xFF0000}, Case{"[&HEFEFEF&]", {239, 239, 239}, 0xEFEFEF},
                          Case{"[&H123456&", {0x56, 0x34, 0x12}, 0x563412},
                          // Seven digits: taken modulo 2^24.
                          Case{"[&H1FF0000&]", {0, 0, 255}, 0x0000FF}, Case{"[&H&]", {0, 0, 0}, 0x000000}}) {
        auto d = OpenBG(c.text);
        EXPECT_TRUE(Option(d.get(), 0)->isChecked()) << c.text;
        EXPECT_EQ(Bars(d.get()), c.bars) << c.text;
        EXPECT_EQ(SelectedSwatch(d.get()), c.swatch) << c.text;
    }
    auto d = OpenBG("[&H1FF0000&]");
    Press(d.get(), "cmdClose");
    // The seven-digit text is stored back as the six digits it was reduced to.
    EXPECT_EQ(SavedBackgrounds()[kScreen], "[&HFF0000&");
}

TEST_F(BackgroundDialog, TheRedBarAtSixteenSavesSixDigits)
{
    // Opens on a logo so the bars start at zero before the colour option is chosen.
    auto d = OpenBG("[*L]");
    Option(d.get(), 0)->setChecked(true);
    EXPECT_EQ(Bars(d.get()), (std::vector<int>{0, 0, 0})) << "a logo opens with the bars at black";
    Bar(d.get(), "hsRed")->setValue(16);
    EXPECT_EQ(Captions(d.get()), (std::vector<QString>{"16", "0", "0"}));
    // Red 16 is 0x10 in the swatch's high byte, but the saved text puts it last: "[&H000010&".
    EXPECT_EQ(SelectedSwatch(d.get()), 0x100000u);
    Press(d.get(), "cmdClose");
    const std::vector<std::string> saved = SavedBackgrounds();
    EXPECT_EQ(saved[kScreen], "[&H000010&");
    EXPECT_EQ(saved[0], "[*L]") << "other screens keep theirs";
    EXPECT_EQ(saved[5], "[&HEFEFEF&]");

    // The bars move in steps of 1 and 16.
    auto again = OpenBG(saved[kScreen]);
    QScrollBar* green = Bar(again.get(), "hsGrn");
    // A page step of 16 plus a single step of 1 brings green to 17 (0x11), the middle byte of
    // "[&H001110&".
    green->triggerAction(QAbstractSlider::SliderPageStepAdd);
    green->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Press(again.get(), "cmdClose");
    EXPECT_EQ(SavedBackgrounds()[kScreen], "[&H001110&");
}

TEST_F(BackgroundDialog, QVRDefaultMixesTheGreyAndIsOffForAFile)
{
    auto d = OpenBG("[&H0000FF&]");
    // The file option turns off the default button and the bars and turns on Browse.
    Option(d.get(), 1)->setChecked(true);
    EXPECT_FALSE(Find<QWidget>(d.get(), "cmdQVRDefault")->isEnabled());
    EXPECT_FALSE(Bar(d.get(), "hsRed")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(d.get(), "cmdBrowse")->isEnabled());
    // The logo option turns off Browse and the swatches.
    Option(d.get(), 2)->setChecked(true);
    EXPECT_FALSE(Find<QWidget>(d.get(), "cmdBrowse")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(d.get(), "lblStdCol_4")->isEnabled());
    Option(d.get(), 0)->setChecked(true);
    // The default sets all three bars to 239 (0xEF) and leaves the chosen option alone.
    Press(d.get(), "cmdQVRDefault");
    EXPECT_TRUE(Option(d.get(), 0)->isChecked()) << "the kind stays";
    EXPECT_EQ(Bars(d.get()), (std::vector<int>{239, 239, 239}));
    EXPECT_EQ(Captions(d.get()), (std::vector<QString>{"239", "239", "239"}));
    Press(d.get(), "cmdClose");
    EXPECT_EQ(SavedBackgrounds()[kScreen], "[&HEFEFEF&");
}

TEST_F(BackgroundDialog, SwatchesSetTheBarsAndAreDrawnInTheirColumns)
{
    auto d = OpenBG("[&HFFFFFF&]");
    // Index 20 is the last of 14 to 20, the third row, whose cyan is 192: green and blue 192, red
    // 0.
    ClickSwatch(d.get(), 20);
    EXPECT_EQ(Bars(d.get()), (std::vector<int>{0, 192, 192}));
    EXPECT_EQ(Captions(d.get()), (std::vector<QString>{"0", "192", "192"}));
    EXPECT_EQ(SelectedSwatch(d.get()), 0x00C0C0u);
    // The selected swatch copies itself; the caption above the grid chooses nothing.
    ClickSwatch(d.get(), 35);
    QTest::mouseClick(Find<QWidget>(d.get(), "lblStdCol_36"), Qt::LeftButton);
    EXPECT_EQ(Bars(d.get()), (std::vector<int>{0, 192, 192}));

    // Each row left to right: grey, red, yellow, green, cyan, blue, magenta.
    QWidget* frame = Find<QWidget>(d.get(), "frmStd");
    const QImage drawn = frame->grab().toImage();
    // A swatch's geometry is read as a point in the frame's grab, which holds while the swatches
    // are children of frmStd.
    const auto at = [&](int i) {
        const QRect r = Find<QWidget>(d.get(), QString("lblStdCol_%1").arg(i))->geometry();
        return std::make_pair(r.center(), drawn.pixel(r.center()) & 0xFFFFFF);
    };
    const std::vector<std::vector<QRgb>> rows = {
        {0xFFFFFF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF},
        {0xC0C0C0, 0xE00000, 0xE0E000, 0x00E000, 0x00E0E0, 0x0000E0, 0xE000E0},
        {0x808080, 0xC00000, 0xC0C000, 0x00C000, 0x00C0C0, 0x0000C0, 0xC000C0},
        {0x404040, 0x800000, 0x808000, 0x008000, 0x008080, 0x000080, 0x800080},
        {0x000000, 0x400000, 0x404000, 0x004000, 0x004040, 0x000040, 0x400040},
    };
    for (int row = 0; row < 5; ++row) {
        std::vector<std::pair<QPoint, QRgb>> swatches;
        for (int p = 0; p < 7; ++p)
            swatches.push_back(at(row * 7 + p));
        // Index order within a row need not match left-to-right placement, so the row is sorted by
        // x before comparing with the table.
        std::sort(swatches.begin(), swatches.end(), [](const auto& a, const auto& b) { return a.first.x() < b.first.x(); });
        for (int col = 0; col < 7; ++col) {
            EXPECT_EQ(swatches[static_cast<std::size_t>(col)].second, rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)])
                << "row " << row << " column " << col;
            // All seven swatches of a row share one centre height.
            EXPECT_EQ(swatches[static_cast<std::size_t>(col)].first.y(), swatches[0].first.y());
        }
    }
    // Clicking every swatch selects exactly the colour drawn.
    for (int i = 0; i < kStdColorCount; ++i) {
        ClickSwatch(d.get(), i);
        // Compares the selected swatch with the drawn swatch itself rather than with the table, so
        // the click and the painting must agree.
        EXPECT_EQ(SelectedSwatch(d.get()), at(i).second) << i;
    }
}

TEST_F(BackgroundDialog, BrowseStartsInTheLibraryOrTheNearestFolderAboveAndKeepsThePathWhenCancelled)
{
    // Text that is neither a colour nor the logo opens as a file path, shown in lblBMP.
    auto d = OpenBG("/pictures/Old.bmp");
    EXPECT_TRUE(Option(d.get(), 1)->isChecked());
    EXPECT_EQ(Find<QLabel>(d.get(), "lblBMP")->text(), "/pictures/Old.bmp");

    prompts.CancelFile();
    Press(d.get(), "cmdBrowse");
    ASSERT_EQ(prompts.Log().size(), 1u);
    const FileDialogRequest first = prompts.Log()[0].dialog;
    EXPECT_EQ(first.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(first.filter, kFilter);
    // The library folder and the folder above it do not exist yet, so the request falls back to
    // CDrive.
    EXPECT_EQ(first.folder, paths.CDrive()) << "the nearest folder there is, on a fresh installation";
    EXPECT_EQ(first.fileName, "*.BMP");
    EXPECT_EQ(ShownPath(d.get()), "/pictures/Old.bmp");

    // The preset given back counts as cancelled too.
    fs::create_directories(paths.BMPLibraryDir().parent_path());
    // Once the library's parent exists, that parent becomes the start folder. Returning the preset
    // name unchanged leaves the shown path alone.
    prompts.ChooseFile(paths.BMPLibraryDir() / "*.BMP");
    Press(d.get(), "cmdBrowse");
    // The second request no longer presets "*.BMP".
    EXPECT_EQ(prompts.Log()[1].dialog.fileName, "");
    EXPECT_EQ(prompts.Log()[1].dialog.folder, paths.BMPLibraryDir().parent_path());
    EXPECT_EQ(ShownPath(d.get()), "/pictures/Old.bmp");

    const fs::path chosen = Picture("<img src=\"sentinel.png\">Sunset.bmp"); // shown as it stands
    prompts.ChooseFile(chosen);
    Press(d.get(), "cmdBrowse");
    EXPECT_EQ(ShownPath(d.get()), chosen.string());
    prompts.CancelFile();
    Press(d.get(), "cmdBrowse");
    // After a picture is taken, the next request starts in that picture's folder.
    EXPECT_EQ(prompts.Log()[3].dialog.folder, chosen.parent_path()) << "where it last found a file";
    EXPECT_EQ(ShownPath(d.get()), chosen.string());
    Press(d.get(), "cmdClose");
    // A picture taken through Browse is saved as its plain path.
    EXPECT_EQ(SavedBackgrounds()[kScreen], chosen.string());
}

TEST_F(BackgroundDialog, BrowseRefusesFilesAScreenCannotHoldOrShow)
{
    fs::create_directories(paths.BMPLibraryDir());
    const fs::path broken = paths.BMPLibraryDir() / "Broken.bmp";
    { std::ofstream(broken) << "not a picture"; }
    const fs::path greek = Picture("\xce\xa9mega.bmp");
    // The first 1,000 of its 3,654 bytes.
    const fs::path cut = paths.BMPLibraryDir() / "Cut.bmp";
    fs::copy_file(greek, cut);
    fs::resize_file(cut, 1000);
    fs::path deep = paths.BMPLibraryDir();
    // Each pass adds 41 characters and stops at 250 or more. "/Long.bmp" then adds 9, so the path
    // has at least 259 characters, past the 256 limit.
    while (deep.string().size() < 250)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const fs::path longPath = deep / "Long.bmp";
    fs::copy_file(greek, longPath);

    struct Case {
        fs::path file;
        std::string title, text;
    };
    // Built from the real path length, since the loop's final count depends on where the test root
    // lies.
    const std::string tooLong = Quoted(longPath) + " cannot be stored as a background: its path has "
                                + std::to_string(longPath.string().size()) + " characters, more than the 256 that a screen file holds.";
    for (const Case& c : {
             Case{broken, "Picture Not Readable", "Cannot read " + Quoted(broken) + " as a picture: it is not a BMP file."},
             Case{cut, "Picture Not Readable",
                  "Cannot read " + Quoted(cut) + " as a picture: the file holds 1000 bytes, fewer than the 3654 its header needs."},
             Case{greek, "Error",
                  Quoted(greek) + " cannot be stored as a background: its path has characters that a panel data file cannot hold."},
             Case{longPath, "Error", tooLong},
         }) {
        auto d = OpenBG("[&H0000FF&]");
        Option(d.get(), 1)->setChecked(true);
        prompts.ClearLog();
        prompts.ChooseFile(c.file);
        // Dismisses the message box; the log then holds the file request followed by the box.
        prompts.Answer(MsgAnswer::Ok);
        Press(d.get(), "cmdBrowse");
        ASSERT_EQ(prompts.Log().size(), 2u) << c.file;
        const auto& box = prompts.Log()[1];
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, MsgIcon::Information);
        EXPECT_EQ(ShownPath(d.get()), "") << "nothing chosen";
        // Closing rejects the dialog, so the refused picture never reaches the save checked below.
        d->close();
    }
    EXPECT_EQ(SavedBackgrounds()[kScreen], "[&H0000FF&]");

    // Windows-1252 holds an accented name: it is stored in one byte per character.
    const fs::path accented = Picture("Caf\xc3\xa9.bmp");
    auto d = OpenBG("[*L]");
    Option(d.get(), 1)->setChecked(true);
    prompts.ChooseFile(accented);
    Press(d.get(), "cmdBrowse");
    Press(d.get(), "cmdClose");
    // The two-byte UTF-8 character is written as the one byte \xe9, while the model keeps the
    // UTF-8 path it was given.
    EXPECT_EQ(SavedBackgrounds()[kScreen], (paths.BMPLibraryDir() / "Caf\xe9.bmp").string());
    EXPECT_EQ(m.ScreenBG[kScreen], accented.string());
}

TEST_F(BackgroundDialog, SaveWithoutAFileIsRefusedAndTheLogoIsStoredAsItsMark)
{
    // Any text that is neither a colour nor the logo is a path, the empty text included.
    auto d = OpenBG("");
    EXPECT_TRUE(Option(d.get(), 1)->isChecked());
    prompts.Answer(MsgAnswer::Ok);
    // With no file chosen, the save is refused with a message, and the dialog and DataChanged stay
    // as they were.
    Press(d.get(), "cmdClose");
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].title, "Error");
    EXPECT_EQ(prompts.Log()[0].text, "Invalid File Name");
    EXPECT_EQ(prompts.Log()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    EXPECT_TRUE(Option(d.get(), 1)->isChecked());
    EXPECT_FALSE(m.DataChanged);

    Option(d.get(), 2)->setChecked(true);
    Press(d.get(), "cmdClose");
    // The logo is saved as the bare mark "[*L]".
    EXPECT_EQ(SavedBackgrounds()[kScreen], "[*L]");
    EXPECT_TRUE(m.DataChanged);

    // Only the first four characters make a logo.
    auto logo = OpenBG("[*L]Old");
    // Text after the mark is ignored, and the bars open at zero as for any logo.
    EXPECT_TRUE(Option(logo.get(), 2)->isChecked());
    EXPECT_EQ(Bars(logo.get()), (std::vector<int>{0, 0, 0}));
}

TEST_F(BackgroundDialog, CancelAndTheCloseBoxChangeNothing)
{
    m.ScreenBG[kScreen] = "[&H00FF00&]";
    const std::vector<std::uint8_t> before = Saved();
    for (const bool closeBox : {false, true}) {
        auto d = OpenBG("[&H00FF00&]");
        // A swatch click and an option change are made first, so there is something to discard.
        ClickSwatch(d.get(), 3);
        Option(d.get(), 2)->setChecked(true);
        if (closeBox)
            d->close();
        else
            Press(d.get(), "cmdCancel");
        EXPECT_FALSE(d->isVisible());
        // Both Cancel and the close box leave the dialog rejected, with no save and no mark.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_EQ(Saved(), before);
        EXPECT_FALSE(m.DataChanged);
        EXPECT_EQ(host.marks, 0);
    }
}

TEST(BackgroundRules, StandardColoursAndStorablePaths)
{
    EXPECT_EQ(StdColor(0), 0xFFFFFFu);
    // Indexes run seven to a row, so index / 7 gives the row, whose colours step 255, 224, 192,
    // 128, 64.
    EXPECT_EQ(StdColor(1), 0x0000FFu) << "red in the low byte";
    EXPECT_EQ(StdColor(3), 0xFF0000u);
    // 13 / 7 is row 1, so the value is 224 (0xE0).
    EXPECT_EQ(StdColor(13), 0xE0E000u) << "cyan 224";
    EXPECT_EQ(StdColor(28), 0x000000u);
    // 33 / 7 is row 4, so the value is 64 (0x40).
    EXPECT_EQ(StdColor(33), 0x400040u) << "magenta 64";
    // The limit is 256 characters: 256 are accepted and 257 refused.
    EXPECT_EQ(BackgroundPathRefusal(std::string(256, 'a')), std::nullopt);
    EXPECT_NE(BackgroundPathRefusal(std::string(257, 'a')), std::nullopt);
    // 256 characters of two UTF-8 bytes each are 256 characters of a screen file.
    std::string accented;
    for (int i = 0; i < 256; ++i)
        accented += "\xc3\xa9";
    // This string is 512 UTF-8 bytes but only 256 characters, so the limit counts characters, not
    // bytes.
    EXPECT_EQ(BackgroundPathRefusal(accented), std::nullopt);
    EXPECT_NE(BackgroundPathRefusal("/a/\xe2\x82\xac\xe2\x84\xa2/\xe2\x88\x9e.bmp"), std::nullopt) << "the infinity sign";
    EXPECT_EQ(BackgroundPathRefusal("/a/\xe2\x82\xac\xe2\x84\xa2.bmp"), std::nullopt) << "euro and trade mark are in the code page";
    // A byte sequence that is not valid UTF-8 is refused.
    EXPECT_NE(BackgroundPathRefusal("/a/\xff.bmp"), std::nullopt) << "not UTF-8";
}
