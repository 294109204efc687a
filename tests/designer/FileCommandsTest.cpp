// The File menu as a user runs it, with scripted dialog answers and the bytes of the files written.
#include "DesignerFixture.h"

#include "FileSupport.h"
#include "data/ProjectFiles.h"

#include <QDir>
#include <QLabel>
#include <QWindow>

#include <chrono>
#include <filesystem>

#include <sys/stat.h>

using namespace kx4;
using kx4::test::Designer;
using kx4::test::ReadBytes;
using kx4::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// The filter the .KQC dialogs must request, in "description|pattern" pairs; the extension test
// turns it into Qt's ";;"-joined form with QtNameFilters to check what it actually matches.
constexpr const char* kKqcFilter = "Brivane Touch Data Files (*.KQC)|*.KQC|All Files (*.*)|*.*";
// The same filter for screen files, which Export and Import Screen must request instead of the
// .KQC one.
constexpr const char* kKqsFilter = "Brivane Touch Data Files (*.KQS)|*.KQS|All Files (*.*)|*.*";

// The little-endian 16-bit integer at byte `offset`.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // Reads the low byte plus the high byte shifted up eight bits, and the int16_t cast makes
    // values of 0x8000 and up negative, so FF FF reads as -1. at() throws std::out_of_range past
    // the end, so a read beyond a short file fails loudly.
    return static_cast<std::int16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// Panel entries are 16-bit words from byte 0, so entry 978 sits at byte 1956. The design table
// starts at byte 32768, right after 16 screens of 1024 panel words.
std::size_t PanelByte(int entry) { return 2 * static_cast<std::size_t>(entry); }
std::size_t DesignByte(int entry) { return 32768 + 2 * static_cast<std::size_t>(entry); }

// back() needs a non-empty log, so each caller triggers a prompt or checks the log size first.
const ScriptedPrompts::Asked& Last(const Designer& d) { return d.prompts.Log().back(); }

// Compares only the three tables. DataFile, DataChanged and the selections are left out and are
// checked on their own where they matter.
bool SameTables(const ProjectTables& a, const ProjectTables& b)
{
    return a.PanelCfg == b.PanelCfg && a.DesignCfg == b.DesignCfg && a.ScreenBG == b.ScreenBG;
}

// Counts only regular files directly inside dir, so a subfolder does not count. directory_iterator
// throws if dir is missing.
std::size_t FilesIn(const fs::path& dir)
{
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

} // namespace

TEST(FileSaveAs, AFreshProjectIsWrittenWholeUnderTheChosenName)
{
    Designer d;
    d.Start();
    // Qt takes "[*]" in a title for its mark of a modified window; in a file name it is just text.
    const fs::path file = d.paths.ProgramDir() / "Panel [*].KQC";
    // Queues the path as the answer to the next file dialog, which the Save As below consumes.
    d.prompts.ChooseFile(file);
    d.Action("mnuFileSaveAs")->trigger();

    // Only the dialog is logged, so a fresh Save As raises no message box.
    ASSERT_EQ(d.prompts.Log().size(), 1u);
    const FileDialogRequest& dlg = Last(d).dialog;
    EXPECT_EQ(dlg.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dlg.filter, kKqcFilter);
    EXPECT_EQ(dlg.folder, d.paths.ProgramDir());
    EXPECT_EQ(dlg.fileName, "*.KQC");

    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // 32768 panel bytes + 65536 design bytes (16 x 2048 words) end at 98304, then 201 bytes of
    // backgrounds. Home is a length word and "[*L]" (6 bytes), and the other 15 screens are a
    // length word and "[&HEFEFEF&]" (13 bytes each).
    ASSERT_EQ(bytes.size(), 98505u);
    EXPECT_EQ(Word(bytes, PanelByte(978)), 3) << "device range of the fresh project";
    EXPECT_EQ(Word(bytes, PanelByte(256)), 0) << "no button";
    EXPECT_EQ(Word(bytes, DesignByte(2)), 96) << "button 0 width, low entry";
    EXPECT_EQ(Word(bytes, DesignByte(4)), 32) << "button 0 height, low entry";
    // Design entries run 2048 per screen and 35 per button, with the caption from entry 11, one
    // character per word. Here 15 * 2048 + 31 * 35 + 11 = 31816, at byte 32768 + 63632.
    const int caption32 = 15 * 2048 + 31 * 35 + 11; // button 31 of screen 15
    EXPECT_EQ(std::string({char(Word(bytes, DesignByte(caption32))), char(Word(bytes, DesignByte(caption32 + 1))),
                           char(Word(bytes, DesignByte(caption32 + 2))), char(Word(bytes, DesignByte(caption32 + 3)))}),
              "B 32");
    // Text records follow the 32 button records (1120 entries) at entry 1152 of the screen.
    EXPECT_EQ(Word(bytes, DesignByte(1152 + 3)), 128) << "text 0 width, low entry";
    // The background section starts at byte 98304: a 16-bit length, then that many bytes of text.
    EXPECT_EQ(Word(bytes, 98304), 4);
    EXPECT_EQ(std::string(bytes.begin() + 98306, bytes.begin() + 98310), "[*L]");
    EXPECT_EQ(Word(bytes, 98310), 11);
    EXPECT_EQ(std::string(bytes.begin() + 98312, bytes.begin() + 98323), "[&HEFEFEF&]");
    EXPECT_EQ(std::string(bytes.end() - 11, bytes.end()), "[&HEFEFEF&]");

    EXPECT_EQ(d.project.DataFile, file.string());
    EXPECT_FALSE(d.project.DataChanged);
    // The handle exists only once the window has been created, and its title shows whether the
    // "[*]" in the name was kept as text.
    ASSERT_NE(d.window->windowHandle(), nullptr);
    EXPECT_EQ(d.window->windowHandle()->title().toStdString(), "QVR Brivane KX4 Pro   " + file.string());
    EXPECT_TRUE(d.Action("mnuMultiProfile")->isEnabled()) << "saving is no edit";
}

TEST(FileSaveAs, ACancelWritesNothingAndExitStillAsks)
{
    Designer d;
    frmOrvel& w = d.Start();
    d.Action("mnuNewButton")->trigger();

    // Save without a file name goes through Save As.
    d.prompts.CancelFile();
    // With DataFile still "None", Save falls through to the Save As dialog, which is cancelled
    // here.
    d.Action("mnuFileSave")->trigger();
    d.prompts.CancelFile();
    d.Action("mnuFileSaveAs")->trigger();
    ASSERT_EQ(d.prompts.Log().size(), 2u);
    EXPECT_TRUE(d.prompts.Log()[0].isDialog);
    EXPECT_EQ(d.prompts.Log()[0].dialog.kind, FileDialogRequest::Kind::Save);
    // The second dialog is offered "*.KQC" again, since a cancel records no name.
    EXPECT_EQ(d.prompts.Log()[1].dialog.fileName, "*.KQC") << "the cancelled dialog kept its preset";
    EXPECT_EQ(FilesIn(d.paths.ProgramDir()), 0u);
    EXPECT_EQ(d.project.DataFile, "None");
    EXPECT_TRUE(d.project.DataChanged);

    // Answers "Discard Any Changes?" with No, so Exit must leave the modified window open.
    d.prompts.Answer(MsgAnswer::No);
    d.Action("mnuExit")->trigger();
    EXPECT_EQ(Last(d).text, "Discard Any Changes?");
    EXPECT_TRUE(w.isVisible());
}

TEST(FileSaveAs, AFailedSaveNamesTheFileAndKeepsTheOldNameAndTheFlag)
{
    Designer d;
    d.Start();
    const fs::path first = d.root / "First.KQC";
    d.prompts.ChooseFile(first);
    d.Action("mnuFileSaveAs")->trigger();
    d.Action("mnuNewButton")->trigger();

    // The parent folder does not exist, so the write has to fail.
    const fs::path nowhere = d.root / "no such folder" / "Second.KQC";
    d.prompts.ChooseFile(nowhere);
    // Answers the error box that the failed save shows.
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuFileSaveAs")->trigger();
    // The log holds the first dialog, the second dialog and the error box, in that order.
    ASSERT_EQ(d.prompts.Log().size(), 3u);
    EXPECT_EQ(d.prompts.Log()[1].dialog.folder, d.root.path()) << "Save As starts with the name last used";
    EXPECT_EQ(d.prompts.Log()[1].dialog.fileName, "First.KQC");
    EXPECT_EQ(Last(d).icon, MsgIcon::Critical);
    EXPECT_EQ(Last(d).title, "Save Error");
    EXPECT_NE(Last(d).text.find(nowhere.string()), std::string::npos) << Last(d).text;
    EXPECT_EQ(d.project.DataFile, first.string());
    EXPECT_TRUE(d.project.DataChanged);
    // Panel word 256 is the type of button 0 on Home: 0 in the old file, and 1 once the new button
    // is saved below.
    EXPECT_EQ(Word(ReadBytes(first), PanelByte(256)), 0) << "the old file is untouched";

    // Save writes the named file without a dialog.
    d.prompts.ClearLog();
    d.Action("mnuFileSave")->trigger();
    EXPECT_TRUE(d.prompts.Log().empty());
    EXPECT_EQ(Word(ReadBytes(first), PanelByte(256)), 1) << "the new button's type";
    EXPECT_FALSE(d.project.DataChanged);
}

TEST(FileOpen, TheDataFolderIsPresetOnTheFirstOpenOnly)
{
    Designer d;
    d.Start();
    d.prompts.CancelFile();
    // Both Opens are cancelled, so only the presets of the two dialogs differ.
    d.Action("mnuFileOpen")->trigger();
    d.prompts.CancelFile();
    d.Action("mnuFileOpen")->trigger();

    ASSERT_EQ(d.prompts.Log().size(), 2u);
    const FileDialogRequest& first = d.prompts.Log()[0].dialog;
    EXPECT_EQ(first.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(first.filter, kKqcFilter);
    EXPECT_EQ(first.folder, d.paths.ProgramDir());
    EXPECT_EQ(first.fileName, "*.KQC");
    // The second Open offers no file name: the "*.KQC" preset is given on the first Open of the
    // session only.
    EXPECT_EQ(d.prompts.Log()[1].dialog.fileName, "");
    EXPECT_EQ(d.project.DataFile, "None");
    EXPECT_FALSE(d.Action("mnuMultiProfile")->isEnabled()) << "withdrawn by any Open";
}

TEST(FileOpen, LoadsTheFileAndShowsItsHomeScreen)
{
    // The file is built and saved by a separate project, so loading it cannot draw on the window's
    // own tables.
    modOrvel source;
    source.ResetAll();
    source.SetBtnType(0, 1);
    source.SetBtnImage(0, 3);
    source.SetBtnText(0, "Lights");
    // As the redraw writes them for size class 0, so that the tables compare whole.
    source.SetBtnTxtX(0, 75);
    source.SetBtnTxtY(0, 75);
    source.ScreenBG[2] = "[&H0000FF&]";
    source.SetScreen(9);
    source.SetTxtType(4, 1);

    Designer d;
    d.Start();
    source.DataFile = (d.root / "Stored.KQC").string();
    ASSERT_TRUE(source.SaveData());
    // Screen 4, the selections and the enabled Undo are set so that Open can be seen resetting
    // each of them.
    d.List("cboScreenNumber")->setCurrentIndex(4);
    d.project.SelButton = 3;
    d.project.SelText = 1;
    d.Action("mnuUndoSnap")->setEnabled(true);

    d.prompts.ChooseFile(source.DataFile);
    d.Action("mnuFileOpen")->trigger();

    // The one log entry is the file dialog, since the fresh project has nothing to discard.
    EXPECT_EQ(d.prompts.Log().size(), 1u) << "nothing to discard, nothing to report";
    EXPECT_TRUE(SameTables(d.project, source));
    EXPECT_EQ(d.project.DataFile, source.DataFile);
    EXPECT_FALSE(d.project.DataChanged);
    EXPECT_EQ(d.project.CurScreen, 0);
    EXPECT_EQ(d.List("cboScreenNumber")->currentIndex(), 0);
    EXPECT_EQ(d.project.SelButton, -1);
    EXPECT_EQ(d.project.SelText, -1);
    // InputTypeWarned is set after a load, and the button caption and title below show the loaded
    // data reached the window.
    EXPECT_TRUE(d.project.InputTypeWarned);
    EXPECT_FALSE(d.Action("mnuUndoSnap")->isEnabled());
    EXPECT_FALSE(d.Action("mnuMultiProfile")->isEnabled());
    EXPECT_EQ(d.Find<QLabel>("lblButton_0")->text().toStdString(), "Lights");
    EXPECT_EQ(d.window->windowTitle().toStdString(), "QVR Brivane KX4 Pro   " + source.DataFile);
}

TEST(FileOpen, ACutShortFileLeavesTheOpenProjectAndItsName)
{
    Designer d;
    d.Start();
    const fs::path good = d.root / "Good.KQC";
    d.prompts.ChooseFile(good);
    d.Action("mnuFileSaveAs")->trigger();
    d.Action("mnuNewButton")->trigger();
    const ProjectTables before = d.project;

    std::vector<std::uint8_t> bytes = ReadBytes(good);
    // 50000 bytes is short of the 98505 a project file takes, so the file ends inside the design
    // table.
    bytes.resize(50000);
    const fs::path cut = d.root / "Cut.KQC";
    WriteBytes(cut, bytes);
    d.prompts.ClearLog();
    // The queued answers are consumed in order: the discard question, then the file dialog, then
    // the error box.
    d.prompts.Answer(MsgAnswer::Yes); // discard
    d.prompts.ChooseFile(cut);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuFileOpen")->trigger();

    ASSERT_EQ(d.prompts.Log().size(), 3u);
    EXPECT_EQ(d.prompts.Log()[0].text, "Discard Any Changes?");
    EXPECT_EQ(Last(d).icon, MsgIcon::Critical);
    EXPECT_EQ(Last(d).title, "Open Error");
    EXPECT_NE(Last(d).text.find(cut.string()), std::string::npos) << Last(d).text;
    // Though the user agreed to discard, a refused file changes nothing: the tables, name, flag
    // and title all stay.
    EXPECT_TRUE(SameTables(d.project, before));
    EXPECT_EQ(d.project.DataFile, good.string());
    EXPECT_TRUE(d.project.DataChanged);
    EXPECT_EQ(d.window->windowTitle().toStdString(), "QVR Brivane KX4 Pro   " + good.string());
}

TEST(FileOpen, AFileWithAPanelSizeNoListShowsIsRefusedAndTheWindowKeepsItsProject)
{
    Designer d;
    d.Start();
    d.Action("mnuNewButton")->trigger();
    const ProjectTables before = d.project;

    modOrvel damaged;
    damaged.ResetAll();
    // Panel size 3 is a value the size list does not show, so this otherwise valid file must be
    // refused on load.
    damaged.SetScnRes(3);
    damaged.DataFile = (d.root / "Damaged.KQC").string();
    ASSERT_TRUE(damaged.SaveData());
    d.prompts.ClearLog();
    d.prompts.Answer(MsgAnswer::Yes); // discard
    d.prompts.ChooseFile(damaged.DataFile);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuFileOpen")->trigger();

    ASSERT_EQ(d.prompts.Log().size(), 3u);
    EXPECT_EQ(Last(d).title, "Open Error");
    EXPECT_EQ(Last(d).text, "\"" + damaged.DataFile + "\" is not a panel data file: it is cut short or damaged.");
    EXPECT_TRUE(SameTables(d.project, before));
    // The window keeps its unsaved project: still no name, size list at entry 0, and the layout at
    // 484 x 276, which is 480 x 272 inside a 2-pixel border.
    EXPECT_EQ(d.project.DataFile, "None");
    EXPECT_EQ(d.List("cboScnRes")->currentIndex(), 0);
    EXPECT_EQ(d.Find("picLayout")->size(), QSize(484, 276));
}

// A background that names a FIFO is reported as not readable at once, after File > Open and
// after Import Screen alike; nothing waits for a writer.
TEST(FileOpen, ABackgroundNamingAFifoIsReportedWithoutWaiting)
{
    Designer d;
    d.Start();
    const fs::path pipe = d.root / "pipe.bmp";
    // A FIFO opened for reading blocks until a writer appears, so any open of it would stall the
    // command.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    test::FifoRescue rescue(pipe);
    const std::string notReadable = "\"" + pipe.string() + "\" is not a regular file.";

    modOrvel source;
    source.ResetAll();
    source.ScreenBG[0] = pipe.string();
    source.DataFile = (d.root / "Piped.KQC").string();
    ASSERT_TRUE(source.SaveData());
    d.prompts.ChooseFile(source.DataFile);
    d.prompts.Answer(MsgAnswer::Ok);
    // The clock covers both commands, and the one-second bound at the end shows neither waited on
    // the pipe.
    const auto started = std::chrono::steady_clock::now();
    d.Action("mnuFileOpen")->trigger();
    EXPECT_EQ(Last(d).title, "Picture Not Readable");
    EXPECT_EQ(Last(d).text, notReadable);
    EXPECT_EQ(d.project.DataFile, source.DataFile) << "the project loads";
    EXPECT_EQ(d.Find<QLabel>("lblBGFile")->text().toStdString(), "BMP File Not Readable");

    // Screen 5 is exported with the pipe as background, then set to green and redrawn, so the
    // import has something to replace.
    d.List("cboScreenNumber")->setCurrentIndex(5);
    const fs::path screen = d.root / "Piped.KQS";
    d.project.ScreenFile = screen.string();
    d.project.ScreenBG[5] = pipe.string();
    ASSERT_TRUE(d.project.ExportScreenData());
    d.project.ScreenBG[5] = "[&H00FF00&]";
    d.window->ShowScreen();
    d.prompts.ClearLog();
    d.prompts.ChooseFile(screen);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuImportScreen")->trigger();
    // The log holds the import dialog and one "Picture Not Readable" box.
    ASSERT_EQ(d.prompts.Log().size(), 2u);
    EXPECT_EQ(Last(d).title, "Picture Not Readable");
    EXPECT_EQ(Last(d).text, notReadable);
    // The imported name is kept in the project though it cannot be drawn, and the layout shows
    // white in its place.
    EXPECT_EQ(d.project.ScreenBG[5], pipe.string());
    EXPECT_EQ(d.Pixel(10, 10), 0xFFFFFFu);

    EXPECT_FALSE(rescue.Rescued());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(FileOpen, AnsweredNoLoadsNothingYetShowsHomeAndForgetsTheChoice)
{
    Designer d;
    d.Start();
    d.List("cboScreenNumber")->setCurrentIndex(4);
    d.Action("mnuNewButton")->trigger();
    d.project.SelButton = 0;
    d.Action("mnuUndoSnap")->setEnabled(true);

    // No to the discard question: no file dialog follows, yet Open still goes to Home, clears the
    // selection and withdraws Undo and Multi Profile.
    d.prompts.Answer(MsgAnswer::No);
    d.Action("mnuFileOpen")->trigger();

    ASSERT_EQ(d.prompts.Log().size(), 1u) << "no dialog";
    EXPECT_EQ(d.project.CurScreen, 0);
    // Entry 4 * 1024 + 256 is the type of button 0 on screen 4, so the unsaved button survives.
    EXPECT_EQ(d.project.PanelCfg[4 * 1024 + 256], 1) << "the button on screen 4 is still there";
    EXPECT_TRUE(d.project.DataChanged);
    EXPECT_EQ(d.project.SelButton, -1);
    EXPECT_FALSE(d.Action("mnuUndoSnap")->isEnabled());
    EXPECT_FALSE(d.Action("mnuMultiProfile")->isEnabled());
}

TEST(FileNew, AsksWhenModifiedAndThenStartsAFreshProjectOnHome)
{
    Designer d;
    d.Start();
    // A fresh project is unmodified, so New asks nothing.
    d.Action("mnuFileNew")->trigger();
    EXPECT_TRUE(d.prompts.Log().empty()) << "nothing to discard";

    d.prompts.ChooseFile(d.root / "Kept.KQC");
    d.Action("mnuFileSaveAs")->trigger();
    d.List("cboScreenNumber")->setCurrentIndex(5);
    d.Action("mnuNewButton")->trigger();

    // No keeps the project as it is, down to the current screen 5 and its button.
    d.prompts.Answer(MsgAnswer::No);
    d.Action("mnuFileNew")->trigger();
    EXPECT_EQ(d.project.CurScreen, 5);
    EXPECT_EQ(d.project.GetBtnType(0), 1);

    d.Action("mnuUndoSnap")->setEnabled(true);
    // Yes resets to a fresh, unnamed and unmodified project on Home, and withdraws Undo.
    d.prompts.Answer(MsgAnswer::Yes);
    d.Action("mnuFileNew")->trigger();
    EXPECT_EQ(d.project.CurScreen, 0);
    EXPECT_EQ(d.List("cboScreenNumber")->currentIndex(), 0);
    EXPECT_EQ(d.project.PanelCfg[5 * 1024 + 256], 0);
    EXPECT_EQ(d.project.DataFile, "None");
    EXPECT_FALSE(d.project.DataChanged);
    EXPECT_FALSE(d.Action("mnuUndoSnap")->isEnabled());
    EXPECT_EQ(d.window->windowTitle().toStdString(), "QVR Brivane KX4 Pro   (None)");
}

TEST(ScreenFiles, ExportedHomeScreenImportsIntoScreenSeven)
{
    Designer d;
    d.Start();
    d.Action("mnuNewButton")->trigger();
    d.Action("mnuNewText")->trigger();
    d.project.ScreenBG[0] = "[&H00FF00&]";
    // The flag is cleared so that the check after the export shows exporting marks nothing
    // modified.
    d.project.DataChanged = false;

    const fs::path file = d.root / "Home.KQS";
    d.prompts.ChooseFile(file);
    d.Action("mnuExport")->trigger();
    const FileDialogRequest& exportDlg = Last(d).dialog;
    EXPECT_EQ(exportDlg.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(exportDlg.filter, kKqsFilter);
    EXPECT_EQ(exportDlg.folder, d.paths.ProgramDir());
    EXPECT_EQ(exportDlg.fileName, "*.KQS");
    EXPECT_FALSE(d.project.DataChanged);

    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // The offsets read below give 976 panel words (button 0 type at word 256, text 0 type at word
    // 848), 2048 design words from byte 1952, and 256 background words from byte 6048: 3280 words,
    // or 6560 bytes.
    ASSERT_EQ(bytes.size(), 6560u);
    EXPECT_EQ(Word(bytes, 2 * 256), 1) << "button 0 type";
    EXPECT_EQ(Word(bytes, 2 * 848), 1) << "text 0 type";
    EXPECT_EQ(Word(bytes, 1952 + 2 * 11), 'B') << "button 0 caption";
    // The background is stored one character per word, so "[&H00FF00&]" fills words 0 to 10 and
    // word 11 ends it with 0.
    EXPECT_EQ(Word(bytes, 6048), '[');
    EXPECT_EQ(Word(bytes, 6048 + 2 * 10), ']');
    EXPECT_EQ(Word(bytes, 6048 + 2 * 11), 0);

    const ProjectTables before = d.project;
    d.List("cboScreenNumber")->setCurrentIndex(7);
    d.prompts.ChooseFile(file);
    d.Action("mnuImportScreen")->trigger();
    const FileDialogRequest& importDlg = Last(d).dialog;
    EXPECT_EQ(importDlg.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(importDlg.folder, d.paths.ProgramDir()) << "the screen dialogs start in the data folder every time";
    EXPECT_EQ(importDlg.fileName, "*.KQS");

    EXPECT_EQ(d.project.CurScreen, 7);
    EXPECT_EQ(d.project.GetBtnType(0), 1);
    EXPECT_EQ(d.project.GetTxtType(0), 1);
    EXPECT_EQ(d.project.ScreenBG[7], "[&H00FF00&]");
    // The import writes to the current screen only, so the panel words of screens 0 to 6 match
    // those from before.
    EXPECT_TRUE(std::equal(before.PanelCfg.begin(), before.PanelCfg.begin() + 7 * 1024, d.project.PanelCfg.begin()));
    EXPECT_TRUE(d.project.DataChanged);
    EXPECT_FALSE(d.Action("mnuMultiProfile")->isEnabled());
    EXPECT_TRUE(d.Find("imgPB_0")->isVisible());
}

TEST(ScreenFiles, CancelledExportWritesNothingAndCancelledImportMarksModified)
{
    Designer d;
    d.Start();
    d.prompts.CancelFile();
    // A cancelled export writes no file and leaves both the flag and Multi Profile alone.
    d.Action("mnuExport")->trigger();
    EXPECT_EQ(FilesIn(d.paths.ProgramDir()), 0u);
    EXPECT_FALSE(d.project.DataChanged);
    EXPECT_TRUE(d.Action("mnuMultiProfile")->isEnabled());

    const ProjectTables before = d.project;
    d.project.SelPilot = 2;
    d.prompts.CancelFile();
    // A cancelled import still marks the project modified, withdraws Multi Profile and clears the
    // pilot selection, though the tables stay as they were.
    d.Action("mnuImportScreen")->trigger();
    EXPECT_TRUE(SameTables(d.project, before));
    EXPECT_TRUE(d.project.DataChanged);
    EXPECT_FALSE(d.Action("mnuMultiProfile")->isEnabled());
    EXPECT_EQ(d.project.SelPilot, -1);
}

TEST(ScreenFiles, AScreenFileThatCannotBeReadChangesNoScreen)
{
    Designer d;
    d.Start();
    const fs::path file = d.root / "Short.KQS";
    // 100 bytes is far short of a 6560-byte screen file, so the import must fail.
    WriteBytes(file, std::vector<std::uint8_t>(100, 1));
    const ProjectTables before = d.project;

    d.prompts.ChooseFile(file);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuImportScreen")->trigger();
    EXPECT_EQ(Last(d).icon, MsgIcon::Critical);
    EXPECT_EQ(Last(d).title, "Import Error");
    EXPECT_NE(Last(d).text.find(file.string()), std::string::npos) << Last(d).text;
    EXPECT_TRUE(SameTables(d.project, before));
}

TEST(FileExtensions, ATypedNameWithoutExtensionIsSavedWithTheFilesOwnAndOpenListsIt)
{
    Designer d;
    d.Start();
    // A name with no extension, so the dialog's default extension must supply ".KQC".
    d.prompts.ChooseFile(d.paths.ProgramDir() / "test1");
    d.Action("mnuFileSaveAs")->trigger();
    EXPECT_EQ(Last(d).dialog.defaultExtension, "KQC");
    const fs::path saved = d.paths.ProgramDir() / "test1.KQC";
    EXPECT_EQ(ReadBytes(saved).size(), 98505u);
    // No file is left under the bare name as typed.
    EXPECT_FALSE(fs::exists(d.paths.ProgramDir() / "test1"));
    EXPECT_EQ(d.project.DataFile, saved.string());
    EXPECT_EQ(d.window->windowTitle().toStdString(), "QVR Brivane KX4 Pro   " + saved.string());

    // The Open dialog's first filter lists it.
    d.prompts.CancelFile();
    d.Action("mnuFileOpen")->trigger();
    const FileDialogRequest& open = Last(d).dialog;
    EXPECT_EQ(open.defaultExtension, "") << "an open dialog takes existing files only";
    // Converts the filter to Qt's form, takes the first filter's patterns between its parentheses
    // (chopped drops the ")"), and lists the folder with them, as Qt's dialog would.
    const QString firstFilter = QtNameFilters(open.filter).split(";;").front();
    const QStringList patterns = firstFilter.mid(firstFilter.indexOf('(') + 1).chopped(1).split(' ');
    EXPECT_EQ(QDir(QString::fromStdString(open.folder.string())).entryList(patterns, QDir::Files),
              QStringList{"test1.KQC"});

    // A screen file likewise; a name with an extension of its own keeps it.
    d.prompts.ChooseFile(d.root / "screen5");
    d.Action("mnuExport")->trigger();
    EXPECT_EQ(Last(d).dialog.defaultExtension, "KQS");
    EXPECT_EQ(ReadBytes(d.root / "screen5.KQS").size(), 6560u);
    // ".old" is an extension of its own, so no ".KQC" is added.
    d.prompts.ChooseFile(d.root / "Backup.old");
    d.Action("mnuFileSaveAs")->trigger();
    EXPECT_TRUE(fs::exists(d.root / "Backup.old"));
    EXPECT_EQ(d.project.DataFile, (d.root / "Backup.old").string());
}

TEST(MissingBackground, OneCommandReportsItOnceHoweverOftenItRedraws)
{
    Designer d;
    d.Start();
    // A Windows path under "C:\", which the renderer looks up below its own root, where no such
    // file exists.
    const std::string gone = "C:\\QVR Brivane KX4 Pro Screen\\BMP Library\\Gone.bmp";
    const auto reports = [&] {
        std::size_t n = 0;
        for (const auto& asked : d.prompts.Log())
            n += asked.title == "File Missing" && asked.text == "File Not Found\n" + gone;
        return n;
    };

    // Save As cancelled redraws twice.
    d.project.ScreenBG[0] = gone;
    d.prompts.CancelFile();
    // One Ok is queued. Pending() at 0 afterwards shows that a single box consumed it and no
    // second one was left waiting.
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuFileSaveAs")->trigger();
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(d.prompts.Pending(), 0u);

    // Each command reports it again, once.
    d.prompts.ClearLog();
    d.prompts.CancelFile();
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuFileSaveAs")->trigger();
    EXPECT_EQ(reports(), 1u);

    // Open from another screen selects Home, which redraws, and redraws again.
    modOrvel source;
    source.ResetAll();
    source.ScreenBG[0] = gone;
    source.DataFile = (d.root / "Gone.KQC").string();
    ASSERT_TRUE(source.SaveData());
    // Home of the open project is made green, so every report after the Open comes from the loaded
    // file's background.
    d.project.ScreenBG[0] = "[&H00FF00&]";
    // Starting on screen 4 makes Open switch the list to Home, which redraws on top of the redraw
    // Open does itself.
    d.List("cboScreenNumber")->setCurrentIndex(4);
    d.prompts.ClearLog();
    d.prompts.ChooseFile(source.DataFile);
    d.prompts.Answer(MsgAnswer::Ok);
    d.Action("mnuFileOpen")->trigger();
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(d.prompts.Pending(), 0u);
    EXPECT_EQ(d.project.ScreenBG[0], gone);
}
