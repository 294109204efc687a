/*
 * Checks the project file formats end to end: the panel data file written by SaveData or
 * EncodePanelData and read by LoadData or LoadPanelDataFile, the one-screen file written by
 * ExportScreenData and read by ImportScreenData, and the WriteFileThrough helper under saving.
 * Each test builds a modOrvel from Fresh or Populated, writes into a TempDir, then reads raw bytes
 * with WordAt or compares the PanelCfg, DesignCfg and ScreenBG tables that modOrvel shares with
 * ProjectTables. Failure cases take a copy of those tables first and require them, and
 * DataChanged, to be unchanged afterwards.
 */
#include "data/ProjectFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kx4;
using kx4::test::Entries;
using kx4::test::ReadBytes;
using kx4::test::TempDir;
using kx4::test::WriteBytes;

namespace {

std::unique_ptr<modOrvel> Fresh()
{
    auto m = std::make_unique<modOrvel>();
    // ResetAll fills the default tables that the layout test below checks byte for byte.
    m->ResetAll();
    return m;
}

int WordAt(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // Reads a little-endian 16-bit word and sign-extends it through int16_t, so the bytes FF FF
    // give -1 rather than 65535; at is a byte offset, so table entry n sits at 2 * n.
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// A project with something on every screen, to tell screens apart.
std::unique_ptr<modOrvel> Populated()
{
    auto m = Fresh();
    for (int s = 0; s < 16; ++s) {
        m->SetScreen(s);
        // For the 16 screens s % 32 is just s, so screen s gets button s with type 1 + s and left
        // 10 * s + 300; the import tests rely on this, e.g. screen 5's button 5 has type 6.
        m->SetBtnType(s % 32, 1 + s);
        m->SetBtnLeft(s % 32, 10 * s + 300);
        m->SetBtnText(s % 32, "Screen " + std::to_string(s));
        m->SetTxtType(1, 1);
        // The non-ASCII character checks that text bytes survive a round trip.
        m->SetTxtText(1, "caf\u00E9 " + std::to_string(s));
        m->ScreenBG[s] = "[&H" + std::to_string(100000 + s) + "&";
    }
    // Back on Home before the panel-wide settings are set.
    m->SetScreen(0);
    m->SetBVAddress(42);
    m->SetScnRes(2);
    return m;
}

} // namespace

TEST(PanelDataFile, FreshProjectHasTheDocumentedLayout)
{
    TempDir dir;
    auto m = Fresh();
    // A fresh project has no file yet, so DataFile is pointed into the temporary folder.
    m->DataFile = (dir / "new.KQC").string();
    m->DataChanged = true;
    ASSERT_TRUE(m->SaveData());
    EXPECT_FALSE(m->DataChanged);

    const auto bytes = ReadBytes(dir / "new.KQC");
    // 98505 = 32768 bytes of PanelCfg (16 screens x 1024 words) + 65536 bytes of DesignCfg (16 x
    // 2048 words) + 6 bytes for Home's "[*L]" + 15 x 13 bytes for the other screens' backgrounds.
    ASSERT_EQ(bytes.size(), 98505u);
    // PanelCfg entry 978 (device range 3) and DesignCfg caption of button 0, low byte first.
    EXPECT_EQ(WordAt(bytes, 2 * 978), 3);
    EXPECT_EQ(WordAt(bytes, 32768 + 2 * 1), 0);
    EXPECT_EQ(WordAt(bytes, 32768 + 2 * 2), 96);
    EXPECT_EQ(WordAt(bytes, 32768 + 2 * 11), 'B');
    EXPECT_EQ(WordAt(bytes, 32768 + 2 * 13), '0');
    EXPECT_EQ(WordAt(bytes, 32768 + 2 * 14), '1');
    // The strings start right after the two tables at 98304; each is a 16-bit byte count followed
    // by that many bytes, with no terminator.
    std::size_t at = 98304;
    EXPECT_EQ(WordAt(bytes, at), 4);
    EXPECT_EQ(std::string(bytes.begin() + at + 2, bytes.begin() + at + 6), "[*L]");
    at += 6;
    for (int s = 1; s < 16; ++s) {
        ASSERT_EQ(WordAt(bytes, at), 11);
        EXPECT_EQ(std::string(bytes.begin() + at + 2, bytes.begin() + at + 13), "[&HEFEFEF&]");
        at += 13;
    }
    // Ending exactly at the file size shows nothing follows the sixteenth string.
    EXPECT_EQ(at, bytes.size());
}

TEST(PanelDataFile, SaveAndLoadGiveTheSameProject)
{
    TempDir dir;
    auto m = Populated();
    // A path with an umlaut and a euro sign checks that multi-byte text is stored and read back
    // unchanged.
    m->ScreenBG[3] = "/home/u/Bilder/\u00C4rger \u20AC.bmp";
    m->DataFile = (dir / "p.KQC").string();
    ASSERT_TRUE(m->SaveData());

    // The loading project starts on another screen with a selection and a pending change, to show
    // which state LoadData replaces and which it keeps.
    auto other = Fresh();
    other->SetScreen(6);
    other->SelButton = 3;
    other->DataChanged = true;
    other->DataFile = m->DataFile;
    ASSERT_TRUE(other->LoadData());
    EXPECT_EQ(other->PanelCfg, m->PanelCfg);
    EXPECT_EQ(other->DesignCfg, m->DesignCfg);
    EXPECT_EQ(other->ScreenBG, m->ScreenBG);
    // Loading replaces the tables and counts as unchanged, while the editing position, CurScreen
    // and SelButton, is left alone.
    EXPECT_FALSE(other->DataChanged);
    EXPECT_EQ(other->CurScreen, 6) << "loading keeps the current screen";
    EXPECT_EQ(other->SelButton, 3);
}

TEST(PanelDataFile, SavingOverALongerFileLeavesExactlyTheNewLength)
{
    TempDir dir;
    const auto path = dir / "p.KQC";
    // A 200000-byte file of 0xAB is already in place; the save must truncate it, not overwrite
    // only its start.
    WriteBytes(path, std::vector<std::uint8_t>(200000, 0xAB));
    auto m = Fresh();
    m->DataFile = path.string();
    ASSERT_TRUE(m->SaveData());
    EXPECT_EQ(ReadBytes(path).size(), 98505u);
}

TEST(PanelDataFile, ReadersAcceptLongerFiles)
{
    TempDir dir;
    auto m = Populated();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodePanelData(*m, bytes));
    // EncodePanelData builds the file in memory; the reader must ignore 40 extra bytes after the
    // last string.
    bytes.insert(bytes.end(), 40, 0xEE);
    WriteBytes(dir / "long.KQC", bytes);
    ProjectTables t;
    ASSERT_TRUE(LoadPanelDataFile(dir / "long.KQC", t));
    EXPECT_EQ(t.ScreenBG, m->ScreenBG);
}

TEST(PanelDataFile, DamagedFilesChangeNothing)
{
    TempDir dir;
    auto source = Populated();
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(EncodePanelData(*source, good));

    std::vector<std::vector<std::uint8_t>> damaged;
    // Each damaged copy stops or breaks the file at a different stage of reading: mid-table, right
    // after the tables, inside the last string, a first length of FF FF that runs far past the
    // end, and no bytes at all.
    damaged.emplace_back(good.begin(), good.begin() + 50000);        // inside the tables
    damaged.emplace_back(good.begin(), good.begin() + 98304);        // no strings at all
    damaged.emplace_back(good.begin(), good.end() - 1);              // last string cut
    auto badLength = good;
    badLength[98304] = 0xFF;                                          // first string runs past the end
    badLength[98305] = 0xFF;
    damaged.push_back(badLength);
    damaged.emplace_back();                                           // empty file

    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const auto path = dir / ("bad" + std::to_string(i) + ".KQC");
        WriteBytes(path, damaged[i]);
        auto m = Fresh();
        m->SetBtnType(0, 4);
        m->DataChanged = true;
        m->DataFile = path.string();
        // Converting the project to ProjectTables makes a copy of just the tables to compare with
        // after the failed load.
        const auto before = static_cast<ProjectTables>(*m);
        const IoResult r = m->LoadData();
        EXPECT_FALSE(r) << i;
        // The error text must name the file that failed.
        EXPECT_NE(r.message.find(path.string()), std::string::npos) << r.message;
        EXPECT_EQ(m->PanelCfg, before.PanelCfg) << i;
        EXPECT_EQ(m->DesignCfg, before.DesignCfg) << i;
        EXPECT_EQ(m->ScreenBG, before.ScreenBG) << i;
        // A failed load keeps the pending-change flag, so unsaved edits still count as unsaved.
        EXPECT_TRUE(m->DataChanged) << i;
    }

    // A file that does not exist fails as well.
    auto m = Fresh();
    m->DataFile = (dir / "missing.KQC").string();
    EXPECT_FALSE(m->LoadData());
}

TEST(PanelDataFile, PanelOptionsNoListCanShowMarkTheFileDamaged)
{
    TempDir dir;
    auto source = Populated();
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(EncodePanelData(*source, good));
    const auto path = dir / "odd.KQC";
    // The exact text every out-of-range panel option must give, with the path in quotes.
    const std::string damaged = "\"" + path.string() + "\" is not a panel data file: it is cut short or damaged.";

    // Entry 976 + offset: Layout 0, BVAddress 1, BVRange 2, ScnRes 4, SDFormat 5.
    struct Case { int offset; int value; bool loads; };
    // Each case writes one panel option word and says whether the load passes; the pairs bracket
    // each limit, e.g. ScnRes 2 loads but 3 and -1 fail, BVAddress 250 loads but 251 fails,
    // BVRange 63 loads but 64 fails.
    for (const Case c : {Case{4, 3, false}, Case{4, -1, false}, Case{5, 2, false}, Case{5, -1, false},
                         Case{1, 251, false}, Case{1, -1, false}, Case{2, 64, false}, Case{2, -4, false},
                         Case{0, -1, false}, Case{0, 2, false}, Case{4, 2, true}, Case{5, 1, true},
                         Case{1, 250, true}, Case{2, 63, true}, Case{2, 0, true}, Case{0, 1, true},
                         Case{3, 9, true}}) { // Beep shows any value
        auto bytes = good;
        // The word goes low byte first at byte 2 * (976 + offset); e.g. BVRange -4 writes FC FF at
        // bytes 1956 and 1957.
        bytes[2 * (976 + c.offset)] = static_cast<std::uint8_t>(c.value & 0xFF);
        bytes[2 * (976 + c.offset) + 1] = static_cast<std::uint8_t>((c.value >> 8) & 0xFF);
        WriteBytes(path, bytes);
        ProjectTables t;
        // A marker in the target tables shows that a rejected file leaves them untouched.
        t.ScreenBG[0] = "kept";
        const IoResult r = LoadPanelDataFile(path, t);
        EXPECT_EQ(bool(r), c.loads) << c.offset << " = " << c.value;
        if (!c.loads) {
            EXPECT_EQ(r.message, damaged);
            EXPECT_EQ(t.ScreenBG[0], "kept");
        }
    }

    // Element records stay as stored, whatever their values.
    auto odd = Fresh();
    // Unlike the panel options above, element values such as button type 99 or a negative font
    // size are saved and loaded as they are.
    odd->SetBtnType(0, 99);
    odd->SetTxtFontSize(3, -5);
    ASSERT_TRUE(SavePanelDataFile(*odd, path));
    ProjectTables t;
    ASSERT_TRUE(LoadPanelDataFile(path, t));
    EXPECT_EQ(t.PanelCfg, odd->PanelCfg);
}

TEST(AtomicWrite, AFailureHalfwayLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    const auto path = dir / "p.KQC";
    WriteBytes(path, {1, 2, 3});
    // The writer gets the open descriptor, reports through size how many bytes it wrote and
    // returns an error text; here it fails after 8192 bytes.
    const IoResult r = WriteFileThrough(path, [](int fd, std::uint64_t& size) -> std::string {
        const std::vector<std::uint8_t> half(8192, 0x55);
        size = WriteFullAt(fd, half, 0);
        return "disk gone";
    });
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("p.KQC"), std::string::npos);
    EXPECT_NE(r.message.find("disk gone"), std::string::npos);
    // The old three-byte file is intact and is the folder's only entry, so nothing partial was
    // left behind.
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Entries(dir.path()).size(), 1u);
}

TEST(PanelDataFile, ASaveIntoAMissingFolderFailsAndNamesTheFile)
{
    TempDir dir;
    auto m = Fresh();
    // Two missing folder levels make the save fail; they are not created.
    m->DataFile = (dir / "no" / "such" / "p.KQC").string();
    m->DataChanged = true;
    const IoResult r = m->SaveData();
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("p.KQC"), std::string::npos);
    // A failed save keeps DataChanged set.
    EXPECT_TRUE(m->DataChanged);
}

TEST(ScreenFile, ExportFromHomeImportIntoScreenSeven)
{
    TempDir dir;
    auto a = Populated();
    a->SetScreen(0);
    a->ScreenFile = (dir / "home.KQS").string();
    ASSERT_TRUE(a->ExportScreenData());
    const auto bytes = ReadBytes(dir / "home.KQS");
    // 6560 bytes: 6048 bytes of the screen's table entries, then the background as 256 16-bit
    // characters, 512 bytes, zero-padded.
    ASSERT_EQ(bytes.size(), 6560u);
    // Word 256 of the screen file is button 0's type, which Populated set to 1 on Home.
    EXPECT_EQ(WordAt(bytes, 2 * (256 + 0)), 1) << "button 0's type";
    EXPECT_EQ(WordAt(bytes, 6048), '[');
    EXPECT_EQ(WordAt(bytes, 6048 + 2 * 255), 0);

    auto b = Fresh();
    // b gets a change on screen 3 and a Home panel setting, then imports on screen 7, so the
    // checks below can show nothing outside screen 7 moved.
    b->SetScreen(3);
    b->SetBtnType(5, 7);
    b->SetScreen(0);
    b->SetBVAddress(9);
    b->SetScreen(7);
    b->DataChanged = false;
    b->SelPilot = 2;
    const auto before = static_cast<ProjectTables>(*b);
    b->ScreenFile = a->ScreenFile;
    ASSERT_TRUE(b->ImportScreenData());

    EXPECT_EQ(b->GetBtnType(0), 1);
    EXPECT_EQ(b->GetBtnLeft(0), 300);
    EXPECT_EQ(b->GetBtnText(0), "Screen 0");
    EXPECT_EQ(b->GetTxtText(1), "caf\u00E9 0");
    // Home's background lands in screen 7's slot: a screen file is not tied to the screen it came
    // from.
    EXPECT_EQ(b->ScreenBG[7], a->ScreenBG[0]);
    // The import leaves DataChanged unset and keeps the selected pilot.
    EXPECT_FALSE(b->DataChanged);
    EXPECT_EQ(b->SelPilot, 2);
    // Screen n owns PanelCfg entries n * 1024 to n * 1024 + 1023 and DesignCfg entries n * 2048 to
    // n * 2048 + 2047; every entry outside screen 7's blocks must be unchanged.
    for (int i = 0; i < kPanelCfgSize; ++i) {
        if (i / 1024 != 7) {
            ASSERT_EQ(b->PanelCfg[i], before.PanelCfg[i]) << "entry " << i;
        }
    }
    for (int i = 0; i < kDesignCfgSize; ++i) {
        if (i / 2048 != 7) {
            ASSERT_EQ(b->DesignCfg[i], before.DesignCfg[i]) << "entry " << i;
        }
    }
    // BVAddress, set on Home above, survives the import.
    EXPECT_EQ(b->GetBVAddress(), 9);
}

TEST(ScreenFile, ImportIntoHomeKeepsThePanelSettings)
{
    TempDir dir;
    auto a = Populated();
    a->SetScreen(5);
    a->ScreenFile = (dir / "s5.KQS").string();
    ASSERT_TRUE(a->ExportScreenData());
    auto b = Fresh();
    // Layout and BVRange are panel settings; importing into Home must keep them while taking the
    // screen's elements.
    b->SetLayout(1);
    b->SetBVRange(31);
    b->ScreenFile = a->ScreenFile;
    ASSERT_TRUE(b->ImportScreenData());
    EXPECT_EQ(b->GetLayout(), 1);
    EXPECT_EQ(b->GetBVRange(), 31);
    // Button 5 of screen 5 had type 1 + 5 in Populated.
    EXPECT_EQ(b->GetBtnType(5), 6);
}

TEST(ScreenFile, BackgroundLengthLimits)
{
    TempDir dir;
    auto m = Fresh();
    m->SetScreen(2);
    // 256 characters is the most the background field holds.
    m->ScreenBG[2] = std::string(256, 'p');
    m->ScreenFile = (dir / "full.KQS").string();
    ASSERT_TRUE(m->ExportScreenData());
    auto n = Fresh();
    n->ScreenFile = m->ScreenFile;
    ASSERT_TRUE(n->ImportScreenData());
    EXPECT_EQ(n->ScreenBG[0], std::string(256, 'p'));

    m->ScreenBG[2] = "";
    m->ScreenFile = (dir / "empty.KQS").string();
    ASSERT_TRUE(m->ExportScreenData());
    const auto bytes = ReadBytes(dir / "empty.KQS");
    // An empty background leaves all 512 bytes of the field zero.
    for (std::size_t k = 6048; k < 6560; ++k)
        ASSERT_EQ(bytes[k], 0);
    n->ScreenFile = m->ScreenFile;
    ASSERT_TRUE(n->ImportScreenData());
    EXPECT_EQ(n->ScreenBG[0], "");

    // One character too many makes the export fail before any file is created.
    m->ScreenBG[2] = std::string(257, 'q');
    m->ScreenFile = (dir / "long.KQS").string();
    const IoResult r = m->ExportScreenData();
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("long.KQS"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "long.KQS"));
}

TEST(ScreenFile, ShortOrMissingFilesChangeNoScreen)
{
    TempDir dir;
    // One byte short of 6560 is rejected as a whole.
    WriteBytes(dir / "short.KQS", std::vector<std::uint8_t>(6559, 1));
    auto m = Populated();
    m->SetScreen(3);
    const auto before = static_cast<ProjectTables>(*m);
    m->ScreenFile = (dir / "short.KQS").string();
    EXPECT_FALSE(m->ImportScreenData());
    m->ScreenFile = (dir / "missing.KQS").string();
    EXPECT_FALSE(m->ImportScreenData());
    EXPECT_EQ(m->PanelCfg, before.PanelCfg);
    EXPECT_EQ(m->DesignCfg, before.DesignCfg);
    EXPECT_EQ(m->ScreenBG, before.ScreenBG);
}
