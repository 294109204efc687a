/*
 * Shows the drives a card can be written to, the panel's display size and the warning for the
 * current mode, then hands the write itself to RunWriteFlow, with this window serving as its
 * WriterView. The constructor builds every control before Form_Load fills them from the project
 * and from the drive scan. Nothing can be written until a drive option is chosen, because that
 * choice sets DriveLetter and SelDrive and enables the write button. During a write, Lock and
 * Unlock switch the controls, ShowStatus and RowDone report progress through one paint pacer, and
 * RunResponsive keeps the window painting while blocking work runs on another thread.
 */
#include "sdcard/frmOrvelSDWrite.h"

#include "data/PanelSizes.h"
#include "data/modOrvel.h"
#include "platform/DisplaySize.h"
#include "platform/Files.h"
#include "platform/PaintPacer.h"
#include "platform/Prompts.h"
#include "platform/WindowPlace.h"
#include "platform/WindowText.h"
#include "sdcard/ConversionRun.h"
#include "sdcard/PictureTable.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <thread>

namespace kx4 {
namespace {

// Client size, twips: the controls' right and bottom edges and a margin.
constexpr int kWidthTwips = 10215;
constexpr int kHeightTwips = 5295;
// The warning's height: its longest line wraps, so five lines take six (the design's 1,095 twips
// hold five and a half).
constexpr int kWarningHeightTwips = 1335;

// Indexed by DispCode; index 0 is shown for any code outside 1..kDispCodeCount, so an unknown
// panel reads " None".
constexpr const char* kDspDim[] = {" None",
                                   " 480 x 272 Landscape", " 320 x 240 Landscape", " 800 x 480 Landscape",
                                   " 480 x 272 Portrait",  " 320 x 240 Portrait",  " 800 x 480 Portrait"};

// Shown when the project is not in Raw mode (SFC).
constexpr const char* kSfcWarning =
    " Brivane Touch firmware revision 03.xx or higher required.\n"
    "  The SD card must be reformatted as FAT32 each time with the Windows utility or an approved SD card "
    "formatter and be named QVR.\n"
    "  The write process will alter data on all logical drives with the same physical drive number as the "
    "selected drive.\n"
    "  Once the write process begins, there is no method to recover any data previously on the drive.\n"
    "  It is recommended that the user verifies the correct drive is selected by using the Windows Disk "
    "Management utility.";

// Shown in Raw mode.
constexpr const char* kRawWarning =
    " Ensure you select the correct logical/physical drive.\n"
    "  The write process will erase all data on all logical drives with the same physical drive number as the "
    "selected drive.\n"
    "  Once the write process begins, there is no method to recover any data previously on the drive.\n"
    "  It is recommended that the user verifies the correct drive is selected by using the Windows Disk "
    "Management utility.\n"
    "  The utility is in Control Panel | System and Security | Administrative Tools | Computer Management | "
    "Storage | Disk Management (local)";

} // namespace

frmOrvelSDWrite::frmOrvelSDWrite(modOrvel& project, const Paths& paths, Prompts& prompts, const DisplaySize& display,
                                 CardSystem system, QWidget* parent)
    : BusyDialog(parent), m_(project), paths_(paths), prompts_(prompts), display_(display), system_(std::move(system))
{
    setObjectName("frmOrvelSDWrite");
    setWindowTitle("QVR Brivane Touch SD Card Writer");
    setModal(true);
    setFont(WindowFont());
    FillBackground(*this, QColor(232, 232, 232));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    // Form_Load writes to the controls, so they must exist before it runs.
    CreateControls();
    Form_Load();
}

frmOrvelSDWrite::~frmOrvelSDWrite() = default;

void frmOrvelSDWrite::CreateControls()
{
    // The first six options go in the left column at 240 twips and the rest at 3840, in rows 360
    // twips apart; for example, i = 7 lands in the right column, second row, at y = 240 + 360 =
    // 600. Each option starts disabled until the drive scan in Form_Load enables it.
    for (int i = 0; i < kDriveOptionCount; ++i) {
        auto* o = new QRadioButton(QString("%1:").arg(QChar(kFirstDriveLetter + i)), this);
        o->setObjectName(QString("optDrive_%1").arg(i));
        o->setGeometry(TwipsRect(i < 6 ? 240 : 3840, 240 + 360 * (i % 6), 3375, 255));
        o->setEnabled(false);
        // toggled fires both for the option being checked and for the one being unchecked; only
        // the checked one selects a drive.
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDrive_Click(i);
        });
        optDrive[static_cast<std::size_t>(i)] = o;
    }

    // Stays hidden until the Alt-click gesture on the warning reveals it.
    chkBuildBaseImage = new QCheckBox("Build Base Image (Admin ONLY)", this);
    chkBuildBaseImage->setObjectName("chkBuildBaseImage");
    // Widened to the left, its right edge kept: the caption needs more than the design's 2,655 twips.
    chkBuildBaseImage->setGeometry(TwipsRect(7260, 120, 2835, 255));
    chkBuildBaseImage->hide();

    lblDspDim = new QLabel(this);
    lblDspDim->setObjectName("lblDspDim");
    lblDspDim->setGeometry(TwipsRect(7800, 960, 2295, 255));
    FillBackground(*lblDspDim, Qt::white);

    cmdCompileAll = new QPushButton("Write To SD Card", this);
    cmdCompileAll->setObjectName("cmdCompileAll");
    cmdCompileAll->setGeometry(TwipsRect(120, 2520, 1575, 420));
    // Stays disabled until a drive is chosen.
    cmdCompileAll->setEnabled(false);
    cmdCompileAll->setAutoDefault(false);

    lblFiles = new QLabel(this);
    lblFiles->setObjectName("lblFiles");
    lblFiles->setTextFormat(Qt::PlainText);
    lblFiles->setGeometry(TwipsRect(1800, 2520, 8295, 255));
    FillBackground(*lblFiles, QColor(128, 255, 255));

    pbFiles = new QProgressBar(this);
    pbFiles->setObjectName("pbFiles");
    pbFiles->setGeometry(TwipsRect(1800, 2760, 8295, 195));
    // RowDone passes row indexes 0 to kImgCount - 1, so the last row fills the bar.
    pbFiles->setRange(0, kImgCount - 1);
    pbFiles->setValue(0);
    pbFiles->setTextVisible(false);

    cmdCancel = new QPushButton("Cancel Write", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(TwipsRect(120, 3000, 1575, 375));
    cmdCancel->setAutoDefault(false);
    cmdCancel->hide();

    chkActiveOnly = new QCheckBox("Include Standard Icons and Unused Screens (Must be done once per SD Card to initialize)", this);
    chkActiveOnly->setObjectName("chkActiveOnly");
    // 120 twips wider than designed, for its caption in full; "Close" stays clear of it.
    chkActiveOnly->setGeometry(TwipsRect(1800, 3120, 7095, 255));

    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setGeometry(TwipsRect(9240, 3120, 855, 375));
    cmdClose->setAutoDefault(false);

    lblWarning = new QLabel(this);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setTextFormat(Qt::PlainText);
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWarning->setGeometry(TwipsRect(240, 3720, 9735, kWarningHeightTwips));
    FillBackground(*lblWarning, QColor(255, 255, 128));
    // Lets eventFilter see presses on the label for the base-build gesture.
    lblWarning->installEventFilter(this);

    connect(chkActiveOnly, &QCheckBox::toggled, this, &frmOrvelSDWrite::chkActiveOnly_Click);
    connect(cmdCompileAll, &QPushButton::clicked, this, &frmOrvelSDWrite::cmdCompileAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOrvelSDWrite::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOrvelSDWrite::cmdClose_Click);
}

bool frmOrvelSDWrite::Raw() const { return RawMode(m_); }

void frmOrvelSDWrite::Form_Load()
{
    // 1. Centred on the display.
    const TwipsSize screen = display_.Twips();
    // Integer halves of the free space; for example, a screen 19,200 twips wide puts the left edge
    // at (19200 - 10215) / 2 = 4492 twips.
    PlaceWindow(*this, {TwipsToPixels((screen.width - kWidthTwips) / 2), TwipsToPixels((screen.height - kHeightTwips) / 2)},
                display_);
    // Opening the window shows IncludeStdFlag but never changes it.
    const QSignalBlocker quiet(chkActiveOnly);
    // 2. SFC takes the standard pictures from the core image: the box has no say.
    if (!Raw()) {
        // In SFC mode the box stays checked, disabled and hidden, so the request always carries
        // true.
        chkActiveOnly->setChecked(true);
        chkActiveOnly->setEnabled(false);
        chkActiveOnly->hide();
    }
    // 3. The panel's display.
    DispCode = DispCodeOf(m_);
    // For example, DispCode 2 shows " 320 x 240 Landscape".
    lblDspDim->setText(kDspDim[DispCode >= 1 && DispCode <= kDispCodeCount ? DispCode : 0]);
    // 4. The warning of the mode.
    lblWarning->setText(Raw() ? kRawWarning : kSfcWarning);
    // 5. The picture table is filled once for the program's life.
    ImageTable();
    // 6. FindDrives.
    scan_ = DiscoverDrives(system_.tables);
    // Each option found sets its radio's caption and tooltip. Its enabled state is also kept in
    // DriveEnabled, so Unlock can restore exactly the drives the scan allowed.
    const auto options = FindDrives(scan_);
    for (std::size_t i = 0; i < options.size(); ++i) {
        optDrive[i]->setText(QString::fromStdString(options[i].caption));
        optDrive[i]->setToolTip(PlainToolTip(QString::fromStdString(options[i].toolTip)));
        DriveEnabled[i] = options[i].DriveEnabled;
        PhysDrive[i] = options[i].PhysDrive;
        optDrive[i]->setEnabled(DriveEnabled[i]);
    }
    // 7. The user's last choice in Raw mode.
    chkActiveOnly->setChecked(!(Raw() && !m_.IncludeStdFlag));
}

void frmOrvelSDWrite::optDrive_Click(int Index)
{
    // Index 0 maps to kFirstDriveLetter. Both the letter and the index are kept, because the
    // request needs the letter and the index picks PhysDrive.
    DriveLetter = static_cast<char>(kFirstDriveLetter + Index);
    SelDrive = Index;
    cmdCompileAll->setText(QString("Create Image on %1:").arg(QChar(DriveLetter)));
    cmdCompileAll->setEnabled(true);
}

// Runs on every toggle except those made in Form_Load, which the QSignalBlocker silences.
void frmOrvelSDWrite::chkActiveOnly_Click() { m_.IncludeStdFlag = chkActiveOnly->isChecked(); }

void frmOrvelSDWrite::cmdCompileAll_Click()
{
    // A click can arrive while a write's event loop is running; the Busy check keeps a second
    // write from starting inside the first. SelDrive stays -1 until a drive is chosen.
    if (Busy() || SelDrive < 0)
        return;
    WriteRequest request;
    request.DriveLetter = DriveLetter;
    request.PhysDrive = PhysDrive[static_cast<std::size_t>(SelDrive)];
    request.DispCode = DispCode;
    request.chkActiveOnly = chkActiveOnly->isChecked();
    request.baseBuild = chkBuildBaseImage->isChecked(); // read once: the box is locked while the write runs
    // Carried across writes in this window, so a later run knows the screen bitmaps are already
    // gone.
    request.bitmapsDeleted = bitmapsDeleted_;

    // RunWriteFlow drives this window through the WriterView methods below and returns how the
    // write ended.
    const WriteEnd end = RunWriteFlow(m_, paths_, prompts_, scan_, system_, request, *this);
    if (DeletesScreenBitmaps(end))
        bitmapsDeleted_ = true;
    // Busy is cleared before accept, because a busy dialog ignores closing.
    if (end == WriteEnd::Initialized) {
        SetBusy(false);
        accept();
    }
}

// Only sets the flag; the write notices it at its next RowDone.
void frmOrvelSDWrite::cmdCancel_Click() { CancelFlag = true; }

void frmOrvelSDWrite::cmdClose_Click() { accept(); }

void frmOrvelSDWrite::lblWarning_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift)
{
    // The keypad flag is masked off so that only Ctrl and Alt count. Any other modifier, such as
    // Shift, makes the gesture fail.
    const Qt::KeyboardModifiers keys = Shift & ~Qt::KeypadModifier;
    // Ctrl + Alt as well: desktops commonly take Alt + drag for moving windows.
    const bool gesture = Button == Qt::LeftButton && (keys == Qt::AltModifier || keys == (Qt::ControlModifier | Qt::AltModifier));
    // The base build needs the RawImages folder; without it the gesture does nothing.
    if (!gesture || !PathExists(paths_.RawImagesDir()))
        return;
    if (Raw()) {
        prompts_.Message(MsgIcon::None, m_.AppTitle, "Must use SFC to build base image file.", MsgButtons::Ok);
        return;
    }
    chkBuildBaseImage->show();
}

bool frmOrvelSDWrite::eventFilter(QObject* watched, QEvent* event)
{
    // The press is handled here, but the event still goes to the base filter, and its answer is
    // returned.
    if (watched == lblWarning && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        lblWarning_MouseDown(press->button(), press->modifiers());
    }
    return BusyDialog::eventFilter(watched, event);
}

// CancelFlag, the pacer and rowsGoing_ are reset here, so every write starts uncancelled, with
// fresh pacing and in the row phase.
void frmOrvelSDWrite::Lock()
{
    // The close box and Escape do nothing while a write runs.
    SetBusy(true);
    cmdCompileAll->setEnabled(false);
    cmdClose->setEnabled(false);
    cmdCancel->show();
    chkActiveOnly->setEnabled(false);
    chkBuildBaseImage->setEnabled(false);
    for (QRadioButton* o : optDrive)
        o->setEnabled(false);
    CancelFlag = false;
    pacer_ = {};
    rowsGoing_ = true;
}

// Each drive option regains the enabling the scan gave it rather than being enabled outright. The
// active-only box comes back only in Raw mode, because SFC keeps it locked.
void frmOrvelSDWrite::Unlock()
{
    cmdCancel->hide();
    cmdCompileAll->setEnabled(true);
    cmdClose->setEnabled(true);
    for (std::size_t i = 0; i < optDrive.size(); ++i)
        optDrive[i]->setEnabled(DriveEnabled[i]);
    if (Raw())
        chkActiveOnly->setEnabled(true);
    chkBuildBaseImage->setEnabled(true);
    rowsGoing_ = false;
    SetBusy(false);
}

void frmOrvelSDWrite::HideCancel() { cmdCancel->hide(); }

// The text goes into lblFiles, which has a fixed width, so it is elided to fit.
void frmOrvelSDWrite::ShowStatus(const std::string& text)
{
    // A long path keeps its file name in view.
    SetElidedText(*lblFiles, QString::fromStdString(text));
    // A picture's file waits for the next paced paint; a text after the rows announces a longer
    // step and is painted at once.
    if (rowsGoing_)
        pacer_.Pace();
    else
        pacer_.Flush();
}

// Returns false once Cancel Write was clicked. Either a cancel or the last row (kImgCount - 1)
// ends the row phase, so later statuses are painted at once.
bool frmOrvelSDWrite::RowDone(int row)
{
    SetProgress(*pbFiles, row);
    pacer_.Pace(); // "Cancel Write" is taken here
    if (CancelFlag || row == kImgCount - 1)
        rowsGoing_ = false;
    return !CancelFlag;
}

// The worker writes result by reference and then queues quit to the loop in this thread. Because
// the quit is queued, it still takes effect even if the work finishes before exec starts. The join
// after the loop returns ensures the thread has finished before result is read.
IoResult frmOrvelSDWrite::RunResponsive(const std::function<IoResult()>& work)
{
    IoResult result;
    QEventLoop loop;
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The window paints meanwhile; nothing in it may act until the work is done.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return result;
}

} // namespace kx4
