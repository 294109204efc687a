/*
 * Edits a multi-profile project, the list sProfileFile of profile data files, and builds the image
 * from it. CreateControls lays out a menu, a scroll bar and kProfileRows label rows, where row r
 * shows entry iTopProfile + r. Every edit, load or scroll ends in ProjectShow, which redraws the
 * rows from sProfileFile. Row edits set bMPChanged; New, a successful load and a successful save
 * clear it, and AskDiscard consults it before New, Open and Close. cmdBuild_Click hands the list
 * to MPBuild while input is blocked and progress is paced onto the screen, then opens the copy
 * dialog if the build ends without a stop.
 */
#include "multiprofile/frmOrvelCompileMP.h"

#include "data/modOrvel.h"
#include "multiprofile/MPBuild.h"
#include "platform/Files.h"
#include "platform/PaintPacer.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/WindowPlace.h"
#include "platform/WindowText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

namespace kx4 {
namespace {

constexpr const char* kProjectFilter = "Brivane Touch Multi-Profile Projects (*.MPP)|*.MPP|All Files (*.*)|*.*";
constexpr const char* kDataFilter = "Brivane Touch Data Files (*.KQC)|*.KQC|All Files (*.*)|*.*";
// SetBuilding(false) puts this caption back, because profileStarted overwrites the button's text
// with the profile number during a build.
constexpr const char* kBuildCaption = "Build Image File";

// The client area below the menu bar, twips.
constexpr int kClientWidth = 10455;
constexpr int kClientHeight = 8700;
// This is the top of the first profile row, and each later row sits kRowStep lower, so row 2
// starts at 1080 + 2 × 360 = 1800 twips.
constexpr int kRowsTop = 1080;
constexpr int kRowStep = 360;

// A row's file label: reports which mouse button went down on it.
class ProfileFileLabel final : public QLabel {
public:
    ProfileFileLabel(QWidget* parent, std::function<void(Qt::MouseButton)> pressed)
        : QLabel(parent), pressed_(std::move(pressed))
    {
    }

protected:
    // Only the button reaches the owner's callback, and the press is not passed on to QLabel.
    void mousePressEvent(QMouseEvent* event) override { pressed_(event->button()); }

private:
    std::function<void(Qt::MouseButton)> pressed_;
};

// While a build runs the window repaints, but clicks and keys meant for it are dropped rather than
// kept for afterwards. A message box the build shows takes its answer as usual.
class InputBlocker final : public QObject {
public:
    // The filter is installed on the application, so events for every widget pass through
    // eventFilter while the blocker lives; the destructor removes it when the build's scope ends.
    explicit InputBlocker(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // When another modal window, such as a message box, is active, its input passes untouched.
        // The listed input events are swallowed only when no modal window or this one is active.
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != window_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // Returning true consumes the event, so it is discarded rather than queued.
            return true;
        default:
            return false;
        }
    }

private:
    const QWidget* window_;
};

// Labels use plain text, so file names are never read as markup.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

} // namespace

frmOrvelCompileMP::frmOrvelCompileMP(modOrvel& project, const Paths& paths, Prompts& prompts, const DisplaySize& display,
                                     OpenFolder openFolder, QWidget* parent)
    : BusyDialog(parent), m_(project), paths_(paths), prompts_(prompts), display_(display), openFolder_(std::move(openFolder))
{
    setObjectName("frmOrvelCompileMP");
    setWindowTitle("QVR Brivane Touch - Build Multi-Profile Image");
    setFont(WindowFont());
    FillBackground(*this, QColor(244, 244, 244));
    // The controls must exist before ProjectNew runs, because it writes to vsProfile and the row
    // labels.
    CreateControls();
    // Form_Load
    CentreOnScreen(*this, display_);
    ProjectNew();
}

void frmOrvelCompileMP::CreateControls()
{
    menuBar_ = new QMenuBar(this);
    QMenu* mnuProject = menuBar_->addMenu("Project");
    mnuProject->setObjectName("mnuProject");
    // A menu is a window of its own, which takes no font from its parent.
    mnuProject->setFont(font());
    // Adds one named menu entry and wires its triggered signal to a member slot of this dialog.
    const auto item = [&](const char* name, const char* caption, void (frmOrvelCompileMP::*slot)()) {
        QAction* a = mnuProject->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuPrjNew", "New", &frmOrvelCompileMP::mnuPrjNew_Click);
    item("mnuPrjOpen", "Open", &frmOrvelCompileMP::mnuPrjOpen_Click);
    item("mnuPrjSave", "Save", &frmOrvelCompileMP::mnuPrjSave_Click);
    item("mnuPrjSaveAs", "Save As", &frmOrvelCompileMP::mnuPrjSaveAs_Click);
    mnuProject->addSeparator();
    item("mnuPrjClose", "Close", &frmOrvelCompileMP::mnuPrjClose_Click);
    // The client area starts below the menu bar's own height, and the window's fixed size adds
    // that height to the twip-sized client.
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, TwipsToPixels(kClientWidth), menuHeight);

    auto* client = new QWidget(this);
    client->setObjectName("frmOrvelCompileMPClient");
    client->setGeometry(0, menuHeight, TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    setFixedSize(TwipsToPixels(kClientWidth), menuHeight + TwipsToPixels(kClientHeight));

    MakeLabel(client, "lblProfileHeader_2", "Project", TwipsRect(120, 240, 720, 300));
    lblMPProject = MakeLabel(client, "lblMPProject", "", TwipsRect(960, 240, 9255, 300));
    FillBackground(*lblMPProject, QColor(208, 224, 255));
    MakeLabel(client, "lblProfileHeader_0", "Profile", TwipsRect(240, 720, 720, 300));
    MakeLabel(client, "lblProfileHeader_1", "File Name (Click to Select / Right Click to Remove)",
              TwipsRect(960, 720, 9255, 300));

    // The scroll bar's value is the index of the first shown profile, from 0 to kLastTopProfile,
    // moving one row per step and kProfileRows rows per page.
    vsProfile = new QScrollBar(Qt::Vertical, client);
    vsProfile->setObjectName("vsProfile");
    vsProfile->setGeometry(TwipsRect(120, kRowsTop, 255, 5655));
    vsProfile->setRange(0, kLastTopProfile);
    vsProfile->setSingleStep(1);
    vsProfile->setPageStep(kProfileRows);
    connect(vsProfile, &QScrollBar::valueChanged, this, &frmOrvelCompileMP::vsProfile_Change);

    // Each row's press lambda captures its row index; lblProfileFile_MouseDown later adds
    // iTopProfile to reach the profile entry.
    for (int row = 0; row < kProfileRows; ++row) {
        const int top = kRowsTop + kRowStep * row;
        lblProfile[static_cast<std::size_t>(row)] =
            MakeLabel(client, QString("lblProfile_%1").arg(row), "", TwipsRect(480, top, 375, 330));
        auto* file = new ProfileFileLabel(client, [this, row](Qt::MouseButton b) { lblProfileFile_MouseDown(row, b); });
        file->setObjectName(QString("lblProfileFile_%1").arg(row));
        file->setTextFormat(Qt::PlainText);
        file->setFrameShape(QFrame::Box);
        file->setGeometry(TwipsRect(960, top, 9255, 330));
        FillBackground(*file, Qt::white);
        lblProfileFile[static_cast<std::size_t>(row)] = file;
    }

    cmdBuild = new QPushButton(kBuildCaption, client);
    cmdBuild->setObjectName("cmdBuild");
    cmdBuild->setGeometry(TwipsRect(960, 7080, 1695, 420));
    connect(cmdBuild, &QPushButton::clicked, this, &frmOrvelCompileMP::cmdBuild_Click);

    lblFiles = MakeLabel(client, "lblFiles", "", TwipsRect(960, 7620, 9255, 255));
    pbFiles = new QProgressBar(client);
    pbFiles->setObjectName("pbFiles");
    pbFiles->setGeometry(TwipsRect(960, 7920, 9255, 255));
    // The bars count indexes, so each maximum is its count minus one; the build callbacks pass
    // screen and profile indexes to SetProgress.
    pbFiles->setRange(0, kScreenCount - 1);
    pbProfile = new QProgressBar(client);
    pbProfile->setObjectName("pbProfile");
    pbProfile->setGeometry(TwipsRect(960, 8280, 9255, 255));
    pbProfile->setRange(0, kProfileCount - 1);
    // The build progress stays hidden until SetBuilding(true).
    for (QWidget* w : {static_cast<QWidget*>(lblFiles), static_cast<QWidget*>(pbFiles), static_cast<QWidget*>(pbProfile)})
        w->hide();
}

void frmOrvelCompileMP::ProjectShow()
{
    // Long paths keep their start and their file name in view.
    SetElidedText(*lblMPProject, QString::fromStdString(sMPProject));
    // Row r shows entry iTopProfile + r; with iTopProfile 5, row 3 shows entry 8.
    for (int row = 0; row < kProfileRows; ++row) {
        const int k = iTopProfile + row;
        SetElidedText(*lblProfileFile[static_cast<std::size_t>(row)], QString::fromStdString(ProfileRowText(sProfileFile, k)));
        lblProfile[static_cast<std::size_t>(row)]->setText(QString::fromStdString(ProfileNumber(k)));
    }
}

void frmOrvelCompileMP::ProjectNew()
{
    sMPProject.clear();
    sProfileFile = {};
    // setValue emits valueChanged only when the value changes, so iTopProfile is also reset by
    // hand for a scroll bar already at 0, as on the constructor's call.
    vsProfile->setValue(0);
    iTopProfile = 0;
    ProjectShow();
    // This is cleared after the display, so the emptied list counts as unchanged.
    bMPChanged = false;
}

void frmOrvelCompileMP::vsProfile_Change()
{
    iTopProfile = vsProfile->value();
    ProjectShow();
}

std::filesystem::path frmOrvelCompileMP::AskFile(bool save, const std::string& filter, const std::string& pattern)
{
    FileDialogRequest request;
    request.kind = save ? FileDialogRequest::Kind::Save : FileDialogRequest::Kind::Open;
    request.filter = filter;
    request.folder = paths_.ProgramDir();
    // For a save, the default extension below comes from this pattern: "*.MPP" yields ".MPP", and
    // substr(1) leaves "MPP".
    request.fileName = pattern;
    // A typed name without an extension gets the pattern's, "*.MPP".
    if (save)
        request.defaultExtension = std::filesystem::path(pattern).extension().string().substr(1);
    const std::optional<std::filesystem::path> chosen = prompts_.FileDialog(request);
    // A cancelled dialog, an empty answer, or the bare pattern in the program folder all count as
    // no choice and give an empty path, which every caller tests for.
    if (!chosen || chosen->empty() || *chosen == paths_.ProgramDir() / pattern)
        return {};
    return *chosen;
}

void frmOrvelCompileMP::lblProfileFile_MouseDown(int row, Qt::MouseButton button)
{
    // The scroll position is added to the row index to reach the profile entry.
    const auto k = static_cast<std::size_t>(iTopProfile + row);
    if (button == Qt::LeftButton) {
        const std::filesystem::path chosen = AskFile(false, kDataFilter, "*.KQC");
        if (chosen.empty())
            return;
        sProfileFile[k] = chosen.string();
    } else {
        // Removing an already empty row asks nothing and leaves the list unchanged.
        if (sProfileFile[k].empty())
            return;
        if (prompts_.Message(MsgIcon::Question, "Confirm", "Remove Profile?", MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        sProfileFile[k].clear();
    }
    // This is reached only when an entry was actually set or cleared.
    bMPChanged = true;
    ProjectShow();
}

bool frmOrvelCompileMP::AskDiscard()
{
    // An unchanged list needs no question; otherwise only a Yes lets the caller go on.
    return !bMPChanged
        || prompts_.Message(MsgIcon::Question, "New Project", "Discard Project Changes?", MsgButtons::YesNo) == MsgAnswer::Yes;
}

void frmOrvelCompileMP::mnuPrjNew_Click()
{
    if (AskDiscard())
        ProjectNew();
}

void frmOrvelCompileMP::mnuPrjOpen_Click()
{
    if (!AskDiscard())
        return;
    const std::filesystem::path chosen = AskFile(false, kProjectFilter, "*.MPP");
    // If the chosen file no longer exists, nothing happens and the current list stays.
    if (chosen.empty() || !PathExists(chosen))
        return;
    // The rows keep their scroll position.
    if (LoadMPPrj(chosen)) {
        // The project takes the file's name only after a successful load.
        sMPProject = chosen.string();
        ProjectShow();
    }
}

void frmOrvelCompileMP::mnuPrjSave_Click()
{
    // An unnamed project goes through Save As, which asks for a name first.
    if (sMPProject.empty())
        SaveMPPrjAs();
    else
        SaveMPPrj();
}

void frmOrvelCompileMP::mnuPrjSaveAs_Click() { SaveMPPrjAs(); }

void frmOrvelCompileMP::mnuPrjClose_Click()
{
    // accept closes the dialog only after the changes are discarded or when there were none.
    if (AskDiscard())
        accept();
}

bool frmOrvelCompileMP::SaveMPPrjAs()
{
    const std::filesystem::path chosen = AskFile(true, kProjectFilter, "*.MPP");
    if (chosen.empty())
        return false;
    // The project takes the new name only once it is saved under it.
    const std::string previous = sMPProject;
    sMPProject = chosen.string();
    // SaveMPPrj writes to sMPProject, so the new name is set before the call and restored on
    // failure; saving a.MPP as b.MPP that fails leaves the project named a.MPP.
    if (!SaveMPPrj()) {
        sMPProject = previous;
        return false;
    }
    // This shows the new name; SaveMPPrj has already cleared bMPChanged.
    ProjectShow();
    return true;
}

bool frmOrvelCompileMP::SaveMPPrj()
{
    // On failure the IoResult's message is shown and bMPChanged is kept, so the list still counts
    // as unsaved.
    const IoResult saved = SaveMPProjectFile(sProfileFile, sMPProject);
    if (!saved) {
        prompts_.Message(MsgIcon::Critical, "Save Error", saved.message, MsgButtons::Ok);
        return false;
    }
    bMPChanged = false;
    return true;
}

bool frmOrvelCompileMP::LoadMPPrj(const std::filesystem::path& file)
{
    // LoadMPProjectFile fills sProfileFile. On failure its message is shown, and false tells
    // mnuPrjOpen_Click to keep the old project name.
    const IoResult loaded = LoadMPProjectFile(file, sProfileFile);
    if (!loaded) {
        prompts_.Message(MsgIcon::Critical, "Open Error", loaded.message, MsgButtons::Ok);
        return false;
    }
    bMPChanged = false;
    return true;
}

void frmOrvelCompileMP::SetBuilding(bool on)
{
    // Besides SetBusy, the build button and the whole menu are disabled, so no second build or
    // project change can start.
    SetBusy(on);
    cmdBuild->setEnabled(!on);
    menuBar_->setEnabled(!on);
    if (on) {
        // Starting a build clears the previous run's progress and status before the bars appear.
        pbProfile->setValue(0);
        pbFiles->setValue(0);
        lblFiles->clear();
    } else {
        cmdBuild->setText(kBuildCaption);
    }
    pbProfile->setVisible(on);
    lblFiles->setVisible(on);
    pbFiles->setVisible(on);
}

void frmOrvelCompileMP::cmdBuild_Click()
{
    // The rows go back to 001-016, and the scroll bar with them.
    vsProfile->setValue(0);
    iTopProfile = 0;
    ProjectShow();
    // The build needs the first profile; later rows may be empty.
    if (sProfileFile[0].empty()) {
        prompts_.Message(MsgIcon::Information, "Select Profile 01", "Profile 01 Cannot be Unused.\nBuild Canceled.",
                         MsgButtons::Ok);
        return;
    }

    // SetBuilding wraps the blocker's scope on both sides, so the controls stay disabled for the
    // whole build.
    SetBuilding(true);
    std::optional<MPBuildStop> stop;
    {
        // The braces bound the blocker, the pacer and the build, so input is accepted again before
        // the final message or the copy dialog appears.
        const InputBlocker blocker(this);
        // Every picture changes the progress; the window paints a few dozen times a second.
        PaintPacer pacer;
        MPBuildCallbacks callbacks;
        // Each callback changes one control and then calls Pace, so the progress reaches the
        // screen at the pacer's rate rather than on every call.
        callbacks.profileStarted = [this, &pacer](int p) {
            cmdBuild->setText(QString::fromStdString("Profile: " + ProfileNumber(p)));
            SetProgress(*pbProfile, p);
            pacer.Pace();
        };
        callbacks.showStatus = [this, &pacer](const std::string& text) {
            SetElidedText(*lblFiles, QString::fromStdString(text));
            pacer.Pace();
        };
        callbacks.pictureWritten = [this, &pacer](int screen) {
            SetProgress(*pbFiles, screen);
            pacer.Pace();
        };
        // Pace also runs while the build waits, so the window still gets its turns to paint.
        callbacks.waiting = [&pacer] { pacer.Pace(); };
        PicBuffers buffers;
        // The build gets canvas_ and fresh PicBuffers as working space, and the project m_ to load
        // each profile into.
        MPBuild build(m_, paths_, prompts_, canvas_, buffers, std::move(callbacks));
        stop = build.Build(sProfileFile);
        pacer.Flush(); // the build's last state, before its end is told
    }
    // A stop carries its own icon, title and text; it ends the build without the copy dialog.
    if (stop) {
        prompts_.Message(stop->icon, stop->title, stop->text, MsgButtons::Ok);
        SetBuilding(false);
        return;
    }
    SetBuilding(false);
    // Only a build without a stop reaches the copy dialog, which opens modally after the progress
    // is hidden.
    frmOrvelMPCopy copy(paths_, prompts_, display_, openFolder_, this);
    copy.exec();
}

void frmOrvelCompileMP::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed here, so BusyDialog's handling never sees it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    BusyDialog::keyPressEvent(event);
}

} // namespace kx4
