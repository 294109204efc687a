// The screen display and the panel options of the main window.
#include "designer/frmOrvel.h"

#include "data/Background.h"
#include "data/modOrvel.h"
#include "designer/LayoutArea.h"
#include "designer/PanelOptions.h"
#include "designer/ScreenGeometry.h"
#include "designer/render/Renderer.h"
#include "platform/DisplaySize.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "platform/WindowPlace.h"
#include "platform/WindowText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace kx4 {
namespace {

// The back colour under the logo picture, and what stays on the layout area when the logo is
// missing or cannot be read.
const QColor kLogoBackColor(0xEF, 0xEF, 0xEF);

// Shows `index` in `list`; a stored value the list cannot show leaves it without a selection and
// runs no handler. Any other change runs the list's handler.
void ShowListIndex(QComboBox* list, int index)
{
    // A negative index means the stored value has no place in the list. The selection is cleared
    // under a signal blocker so that its handler never runs, and each handler also returns early
    // on a negative current index.
    if (index < 0) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(-1);
    } else if (list->currentIndex() != index) {
        list->setCurrentIndex(index);
    }
}

} // namespace

void frmOrvel::ShowScreen()
{
    // A snapshot of the redraw count. A handler started in step 2 that calls ShowScreen raises the
    // count, and step 3 is then skipped. For example, a changed cboScnRes runs cboScnRes_Click,
    // whose ShowScreen finishes first and has already drawn the background.
    const int redrawsBefore = redrawsDone_;

    // 1. Every element slot.
    for (int i = 0; i < kButtonCount; ++i)
        UDButton(i);
    for (int i = 0; i < kPilotCount; ++i)
        UDPilot(i);
    for (int i = 0; i < kSliderCount; ++i)
        UDSlider(i);
    for (int i = 0; i < kTextCount; ++i)
        UDTitle(i);

    // 2. The option controls; each that changes runs its handler, which may redraw again.
    optLayout[m_.GetLayout() == 0 ? 0 : 1]->setChecked(true);
    ShowListIndex(cboScnRes, ListIndexFor(m_.GetScnRes(), cboScnRes->count()));
    // The check box is only touched when it differs from the stored Beep, where 0 means unticked
    // and any other value means ticked.
    if (m_.GetBeep() == 0 && chkBeep->isChecked())
        chkBeep->setChecked(false);
    else if (m_.GetBeep() != 0 && !chkBeep->isChecked())
        chkBeep->setChecked(true);
    // A Raw project keeps the list so that it can go back to SFC without the standard pictures.
    cboCmdSet->setVisible(rawImagesPresent_ || m_.GetSDFormat() != 0);
    ShowListIndex(cboCmdSet, ListIndexFor(m_.GetSDFormat(), cboCmdSet->count()));
    ShowListIndex(cboBVAddress, ListIndexFor(m_.GetBVAddress(), cboBVAddress->count()));
    // The range list has its own index mapping, which cboBVRange_Click reverses with
    // BVRangeFromListIndex.
    ShowListIndex(cboBVRange, BVRangeListIndex(m_.GetBVRange()));

    // 3. The background. A redraw nested in step 2 has already shown it for the same project.
    if (redrawsDone_ == redrawsBefore)
        ShowBackground();

    // 4. The caption.
    const std::string caption = m_.AppTitle + (m_.DataFile == kNoDataFile ? "   (None)" : "   " + m_.DataFile);
    // Qt reads "[*]" in a title as its mark of a modified window; "[*][*]" shows "[*]" as it is.
    setWindowTitle(QString::fromStdString(caption).replace("[*]", "[*][*]"));

    // 5.
    picLayout->raise();
    picLayout->update();

    // The count rises only at the end, so a nested redraw that completes is counted before the
    // outer one checks the count.
    ++redrawsDone_;
}

void frmOrvel::ShowBackground()
{
    LayoutSurface* surface = picLayout->Surface();
    const std::string& text = m_.ScreenBG[static_cast<std::size_t>(m_.CurScreen)];
    // The current screen's background text selects one of three cases: a solid colour, the logo,
    // or a picture file.
    switch (ClassifyBackground(text)) {
    case BackgroundKind::Color: {
        surface->ClearPicture();
        const std::uint32_t rgb = ColorValueToRgb(ParseBackgroundColor(text));
        surface->SetBackColor(QColor::fromRgb(static_cast<QRgb>(rgb)));
        SetElidedText(*lblBGFile, "Solid Color");
        break;
    }
    case BackgroundKind::Logo:
        surface->ClearPicture();
        surface->SetBackColor(kLogoBackColor);
        SetElidedText(*lblBGFile, "QVR Logo");
        LoadQVRBG();
        break;
    case BackgroundKind::File: {
        // The stored text is mapped to a file path; the message still quotes the text as it was
        // stored.
        const std::filesystem::path file = paths_.Map(text);
        QImage picture;
        // Missing and unreadable pictures are both reported through commandPrompts_ and leave a
        // white area with the reason in lblBGFile.
        if (!PathExists(file)) {
            ShowFileNotFound(commandPrompts_, text);
            ShowNoPicture("BMP File Missing");
        } else if (const IoResult r = backgrounds_.Get(file, picture); !r) {
            ShowPictureNotReadable(commandPrompts_, r);
            ShowNoPicture("BMP File Not Readable");
        } else {
            surface->SetPicture(std::move(picture));
            // A long path keeps its start and its file name in view.
            SetElidedText(*lblBGFile, QString::fromStdString(text));
        }
        break;
    }
    }
}

void frmOrvel::ShowNoPicture(const char* label)
{
    LayoutSurface* surface = picLayout->Surface();
    surface->ClearPicture();
    surface->SetBackColor(Qt::white);
    SetElidedText(*lblBGFile, label);
}

void frmOrvel::LoadQVRBG()
{
    LayoutSurface* surface = picLayout->Surface();
    // The logo depends on the panel size and the orientation; an empty path means there is no logo
    // for that combination.
    const std::filesystem::path file = paths_.LogoFile(m_.GetScnRes(), m_.GetLayout());
    QImage picture;
    // A missing logo leaves the plain colour without a message, as one that cannot be read does
    // after its message.
    if (!file.empty() && PathExists(file)) {
        const IoResult r = backgrounds_.Get(file, picture);
        if (r) {
            surface->SetPicture(std::move(picture));
            return;
        }
        // After the message, control falls through to the plain colour below.
        ShowPictureNotReadable(commandPrompts_, r);
    }
    surface->ClearPicture();
    surface->SetBackColor(kLogoBackColor);
}

void frmOrvel::ScreenRes()
{
    const TwipsSize display = display_.Twips();
    // Minimised or maximised states are cleared first so that the outer size and the centring
    // below take effect.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    const WindowGeometry g = ScreenResGeometry(m_.GetScnRes(), m_.GetLayout(), display.height);
    // When the geometry asks for no resize, the current outer size is kept.
    if (g.resize)
        SetOuterSize(g.width, g.height);
    // Only the x position of each list frame moves, by its base left plus the size's offset in
    // twips; y stays.
    const auto placeFrame = [&](QGroupBox* frame, int left) { frame->move(TwipsToPixels(left + g.frameOffset), frame->y()); };
    placeFrame(frmButtons, kButtonsFrameLeft);
    placeFrame(frmPilots, kPilotsFrameLeft);
    placeFrame(frmSliders, kSlidersFrameLeft);
    placeFrame(frmTitlesLarge, kTextsFrameLeft);
    PlaceCentred();
}

void frmOrvel::PlaceCentred()
{
    const TwipsSize display = display_.Twips();
    // The window is centred by its outer size in twips. For example, a display 19200 twips wide
    // with an outer width of 12000 gives a left edge of 3600 twips.
    PlaceWindow(*this, {TwipsToPixels((display.width - outerWidthTwips_) / 2), TwipsToPixels((display.height - outerHeightTwips_) / 2)},
                display_);
}

void frmOrvel::ScreenShape()
{
    const LayoutGeometry g = ScreenShapeGeometry(m_.GetScnRes(), m_.GetLayout(), display_.Twips().height);
    PanOn = g.panOn;
    vsPan->setVisible(PanOn);
    // The layout area takes the full panel size, while its viewport, picPan, may be smaller; panOn
    // then shows the bar.
    picLayout->resize(TwipsToPixels(g.layoutWidth), TwipsToPixels(g.layoutHeight));
    picPan->resize(TwipsToPixels(g.panWidth), TwipsToPixels(g.panHeight));
    picPan->update();
}

// The bar value, in twips, moves the layout area up inside its viewport.
void frmOrvel::vsPan_Change() { picLayout->move(0, -TwipsToPixels(vsPan->value())); }

// ------------------------------------------------------------------ option handlers

void frmOrvel::cboBVAddress_Click()
{
    const int address = cboBVAddress->currentIndex();
    if (address < 0)
        return;
    // Validity is checked against the other list's current index. When the pair is refused,
    // nothing is stored, yet the redraw below puts the list back to the stored value.
    if (AddressRangeValid(address, cboBVRange->currentIndex()))
        m_.SetBVAddress(address);
    else
        prompts_.Message(MsgIcon::Critical, "Error", "Base Address + Count Invalid", MsgButtons::Ok);
    MarkModified();
    ShowScreen();
}

void frmOrvel::cboBVRange_Click()
{
    const int range = cboBVRange->currentIndex();
    if (range < 0)
        return;
    if (AddressRangeValid(cboBVAddress->currentIndex(), range))
        m_.SetBVRange(BVRangeFromListIndex(range));
    else
        prompts_.Message(MsgIcon::Critical, "Error", "Base Address + Count Invalid", MsgButtons::Ok);
    MarkModified();
    ShowScreen();
}

void frmOrvel::cboScnRes_Click()
{
    const int res = cboScnRes->currentIndex();
    if (res < 0)
        return;
    // The pan goes back to the top before the geometry changes, so the old offset cannot outlive
    // the new size.
    picLayout->move(0, 0);
    vsPan->setValue(0);
    m_.SetScnRes(res);
    ScreenRes();
    ScreenShape();
    MarkModified();
    ShowScreen();
    // Undo Snap is withdrawn, so places saved by a snap before this change cannot be put back.
    mnuUndoSnap->setEnabled(false);
}

void frmOrvel::optLayout_Click(int index)
{
    picLayout->move(0, 0);
    vsPan->setValue(0);
    m_.SetLayout(index == 0 ? 0 : 1);
    ClearHL();
    ScreenRes();
    ScreenShape();
    MarkModified();
    ShowScreen();
    mnuUndoSnap->setEnabled(false);
}

void frmOrvel::chkBeep_Click()
{
    // A beep change stores 1 or 0 and marks the project modified, but draws nothing.
    m_.SetBeep(chkBeep->isChecked() ? 1 : 0);
    MarkModified();
    ClearHL();
}

void frmOrvel::cboCmdSet_Click()
{
    const int format = cboCmdSet->currentIndex();
    if (format < 0)
        return;
    m_.SetSDFormat(format);
    MarkModified();
    ShowScreen();
}

void frmOrvel::cboScreenNumber_Click()
{
    const int screen = cboScreenNumber->currentIndex();
    if (screen < 0)
        return;
    // Highlights are cleared before the screen changes. The selection words are reset only after
    // the new screen has been drawn.
    ClearHL();
    m_.SetScreen(screen);
    ShowScreen();
    m_.SelButton = m_.SelPilot = m_.SelSlider = m_.SelText = -1;
    mnuUndoSnap->setEnabled(false);
}

// The tick is not stored in the project and does not mark it modified; it only redraws.
void frmOrvel::chkHideTitleBG_Click() { ShowScreen(); }

} // namespace kx4
