/*
 * Draws the card screen pictures and the previews onto the two canvases of a RenderTarget.
 * picLayout holds the screen being drawn, and picRender is scratch space for button captions,
 * which are copied over the screen with a key colour. ScreenRenderer walks the screens by calling
 * the project's SetScreen, draws each background and then its elements, encodes the result into
 * the reusable bmp_ buffer, and writes the file. Pictures are read once per path into pictures_.
 * CarriedState and the CardScreens helpers work out which back colour and fonts one drawing leaves
 * on the canvases for the next.
 */
#include "designer/render/Renderer.h"

#include "designer/render/TextStyles.h"

#include "assets/Artwork.h"
#include "assets/Bmp.h"
#include "data/Background.h"
#include "data/modOrvel.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace kx4 {
namespace {

// Size in pixels of the caption scratch canvas, which is resized only when it differs.
constexpr int kCaptionWidth = 480;
constexpr int kCaptionHeight = 36;

// Colour 0 is black; any other value is white.
QRgb TextColor(int color) { return color == 0 ? kBlack : kWhite; }

} // namespace

CarriedState CarriedState::Of(const RenderTarget& t)
{
    return {t.picLayout.BackColor(), t.picLayout.FontChoice(), t.picRender.FontChoice()};
}

void CarriedState::ApplyTo(RenderTarget& t) const
{
    // A member left unset leaves that part of the canvas as it is.
    if (back)
        t.picLayout.Clear(*back);
    if (textFont)
        t.picLayout.SetFont(*textFont);
    if (captionFont)
        t.picRender.SetFont(*captionFont);
}

CarriedState CarriedState::After(const CarriedState& earlier) const
{
    // This state's set members win and unset ones fall back to `earlier`. For example, a later
    // state that sets only the back colour keeps the earlier state's fonts.
    return {back ? back : earlier.back, textFont ? textFont : earlier.textFont,
            captionFont ? captionFont : earlier.captionFont};
}

PicSize CardPictureSize(int iRes, bool portrait)
{
    return PanelDisplaySize(iRes, portrait);
}

std::string CardBitmapName(int iRes, bool portrait, int screen)
{
    // For example, size 1, portrait, screen 5 gives "SR1P05.BMP".
    return "SR" + std::to_string(iRes) + (portrait ? "P" : "L") + TwoDigits(screen) + ".BMP";
}

std::string PreviewName(int screen)
{
    // For example, screen 0 gives "Screen 00 Home.BMP" and screen 7 gives "Screen 07.BMP".
    return screen == 0 ? "Screen 00 Home.BMP" : "Screen " + TwoDigits(screen) + ".BMP";
}

void PrintCaption(RenderTarget& t, int x, int y, const QString& caption)
{
    // The key is the screen pixel at the caption origin, or white when that point lies outside the
    // canvas.
    const QRgb key = t.picLayout.GetPixel(x, y).value_or(kWhite);
    // Only the part of the scratch the text can touch is cleared and copied: everywhere else
    // the scratch would hold the key colour, which is never copied.
    const QImage& scratch = t.picRender.Image();
    // The ink area is clipped to the scratch canvas; an empty caption, or one wholly outside it,
    // draws nothing.
    const QRect ink = t.picRender.TextRect(0, 0, caption) & scratch.rect();
    if (ink.isEmpty())
        return;
    // Filling with the key first makes every pixel the text leaves unprinted match the key, so
    // TransparentCopy skips it.
    t.picRender.Fill(ink, key);
    t.picRender.Print(0, 0, caption);
    // This view addresses the scratch rows directly, and its offset counts four bytes per pixel,
    // so the scratch image must use a 32-bit format.
    const QImage part(scratch.constScanLine(ink.top()) + ink.left() * 4, ink.width(), ink.height(),
                      scratch.bytesPerLine(), scratch.format());
    // Offsetting by the ink corner lands the caption where printing at (x, y) would have put it.
    TransparentCopy(t.picLayout, part, x + ink.left(), y + ink.top(), key);
}

ScreenRenderer::ScreenRenderer(modOrvel& project, const Paths& paths, RenderTarget& target, Prompts& prompts,
                               BackgroundCache* backgrounds)
    : m_(project), paths_(paths), t_(target), prompts_(prompts), backgrounds_(backgrounds ? *backgrounds : own_)
{
}

const QImage* ScreenRenderer::DrawnFace(int i) const
{
    // A type or image of 0 or less means no face. RIButton and both CardScreens scans then skip
    // the button, caption included.
    if (m_.GetBtnType(i) <= 0 || m_.GetBtnImage(i) <= 0)
        return nullptr; // a Target button is an invisible touch area
    return ButtonFace(m_.GetBtnImage(i));
}

void ScreenRenderer::RIButton(int i)
{
    const QImage* face = DrawnFace(i);
    if (!face)
        return;
    const int left = m_.GetBtnLeft(i);
    const int top = m_.GetBtnTop(i);
    TransparentCopy(t_.picLayout, *face, left, top);

    if (t_.picRender.Width() != kCaptionWidth || t_.picRender.Height() != kCaptionHeight)
        t_.picRender.Resize(kCaptionWidth, kCaptionHeight);
    t_.picRender.SetForeColor(TextColor(m_.GetBtnTextColor(i)));
    // A size without a caption style keeps whatever font and insets were last set: state carried
    // from the previous drawing.
    if (const auto style = ButtonCaptionStyle(m_.GetBtnSize(i))) {
        t_.picRender.SetFont(style->points, false); // captions are never bold
        // Layout data, not a user's edit: the project stays unmodified.
        m_.SetBtnTxtX(i, style->insetTwips);
        m_.SetBtnTxtY(i, style->insetTwips);
    }
    // The insets are stored in twips and converted to pixels here.
    PrintCaption(t_, left + TwipsToPixels(m_.GetBtnTxtX(i)), top + TwipsToPixels(m_.GetBtnTxtY(i)),
                 QString::fromStdString(m_.GetBtnText(i)));
}

void ScreenRenderer::RIPilot(int i)
{
    // Only enabled pilots are drawn, and always with their off icon.
    if (m_.GetPilotEnabled(i) <= 0)
        return;
    if (const QImage* icon = PilotIconOff(m_.GetPilotIcon(i)))
        TransparentCopy(t_.picLayout, *icon, m_.GetPilotLeft(i), m_.GetPilotTop(i));
}

void ScreenRenderer::RISlider(int i)
{
    if (m_.GetSldImage(i) <= 0)
        return;
    if (const QImage* pic = SliderRenderPicture(m_.GetSldImage(i)))
        TransparentCopy(t_.picLayout, *pic, m_.GetSldLeft(i), m_.GetSldTop(i));
}

void ScreenRenderer::PrintText(int i)
{
    Canvas& c = t_.picLayout;
    // An unknown font size keeps the canvas font already set.
    if (const auto font = TextFontOf(m_.GetTxtFontSize(i)))
        c.SetFont(font->points, font->bold);
    c.SetForeColor(TextColor(m_.GetTxtColor(i)));
    c.Print(m_.GetTxtLeft(i), m_.GetTxtTop(i), QString::fromStdString(m_.GetTxtText(i)));
}

void ScreenRenderer::CopyValueBox(int i)
{
    // Value boxes are copied opaque, hiding the background beneath them.
    if (const QImage* box = TextBoxPicture(m_.GetTxtFontSize(i)))
        OpaqueCopy(t_.picLayout, *box, m_.GetTxtLeft(i), m_.GetTxtTop(i));
}

void ScreenRenderer::RITitleDL(int i)
{
    switch (m_.GetTxtType(i)) {
    case 1:
        PrintText(i);
        break;
    case 2: // Slider Value
    case 3: // Dimmer Value
        CopyValueBox(i);
        break;
    default:
        break; // bar graphs, clocks and the date are drawn by the panel itself
    }
}

void ScreenRenderer::RITitleIP(int i)
{
    const int type = m_.GetTxtType(i);
    // Types 1 to 3 are drawn as in the card screen pictures, 4 to 9 are bars, and 10 to 12 are
    // clocks; any other type draws nothing.
    if (type >= 1 && type <= 3) {
        RITitleDL(i);
    } else if (type >= 4 && type <= 9) {
        if (const QImage* bar = BarPicture(type))
            BarCopy(t_.picLayout, *bar, m_.GetTxtLeft(i), m_.GetTxtTop(i), type);
    } else if (type >= 10 && type <= 12) {
        if (const QImage* clock = ClockPicture(type, m_.GetTxtFontSize(i), m_.GetTxtColor(i)))
            OpaqueCopy(t_.picLayout, *clock, m_.GetTxtLeft(i), m_.GetTxtTop(i));
    }
}

IoResult ScreenRenderer::Picture(const std::filesystem::path& file, const QImage*& picture)
{
    // A failed read is not stored, so the same path is tried again the next time it is asked for.
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
        QImage read;
        if (IoResult r = backgrounds_.Get(file, read); !r)
            return r;
        it = pictures_.emplace(file, std::move(read)).first;
    }
    picture = &it->second;
    return IoResult::Ok();
}

IoResult ScreenRenderer::LoadPicture(const std::filesystem::path& file)
{
    const QImage* picture = nullptr;
    if (IoResult r = Picture(file, picture); !r)
        return r;
    t_.picLayout.SetPicture(*picture);
    return IoResult::Ok();
}

IoResult ScreenRenderer::LoadQVRBG()
{
    // A missing logo leaves the plain canvas without a message; one that is there but cannot be
    // read is no missing logo.
    const auto file = paths_.LogoFile(m_.GetScnRes(), m_.GetLayout());
    // The canvas keeps the kLogoBack colour that DrawBackground cleared it to just before.
    if (file.empty() || !PathExists(file))
        return IoResult::Ok();
    IoResult r = LoadPicture(file);
    if (!r)
        t_.picLayout.Clear(kLogoBack);
    return r;
}

IoResult ScreenRenderer::DrawBackground()
{
    const std::string& bg = m_.ScreenBG[static_cast<std::size_t>(m_.CurScreen)];
    switch (ClassifyBackground(bg)) {
    case BackgroundKind::Color:
        t_.picLayout.Clear(ColorValueToRgb(ParseBackgroundColor(bg)));
        break;
    case BackgroundKind::Logo:
        t_.picLayout.Clear(kLogoBack);
        // Only an unreadable logo ends the drawing with an error. logoUnreadable_ records that its
        // box has been shown.
        if (IoResult r = LoadQVRBG(); !r) {
            ShowPictureNotReadable(prompts_, r);
            logoUnreadable_ = true;
            return r;
        }
        break;
    case BackgroundKind::File: {
        const auto file = paths_.Map(bg);
        // The picture keeps the back colour of the drawing before it around itself.
        if (!PathExists(file)) {
            ShowFileNotFound(prompts_, bg);
        } else if (const IoResult r = LoadPicture(file); !r) {
            ShowPictureNotReadable(prompts_, r);
        } else {
            break;
        }
        t_.picLayout.Clear(kWhite);
        break;
    }
    }
    return IoResult::Ok();
}

IoResult ScreenRenderer::RenderDLImage()
{
    // The elements are drawn even after a background error; the error is still returned to the
    // caller.
    IoResult r = DrawBackground();
    for (int i = 0; i < kButtonCount; ++i)
        RIButton(i);
    for (int i = 0; i < kTextCount; ++i)
        RITitleDL(i);
    return r;
}

// Returns true when some drawing would rely on state carried in from an earlier one. Screens are
// scanned from 0 while each background is a readable picture, and the scan stops at the first
// background that sets a colour. A picture smaller than the card leaves the carried back colour
// showing around it.
bool ScreenRenderer::CardScreensUseCarried(PicSize card)
{
    // The back colour carried in lasts until a background sets one: a colour, the logo, or a
    // picture that is missing or unreadable (white); a picture that can be shown keeps it.
    for (int s = 0; s < kScreenCount; ++s) {
        const std::string& bg = m_.ScreenBG[static_cast<std::size_t>(s)];
        if (ClassifyBackground(bg) != BackgroundKind::File)
            break;
        const auto file = paths_.Map(bg);
        const QImage* picture = nullptr;
        if (!PathExists(file) || !Picture(file, picture))
            break;
        if (picture->width() < card.width || picture->height() < card.height)
            return true;
    }
    // Whether the first caption and the first plain text drawn set their font.
    std::optional<bool> captionSized, textSized;
    for (int s = 0; s < kScreenCount && !(captionSized && textSized); ++s) {
        // This changes the project's current screen and does not restore it.
        m_.SetScreen(s);
        for (int i = 0; i < kButtonCount && !captionSized; ++i)
            if (DrawnFace(i))
                captionSized = ButtonCaptionStyle(m_.GetBtnSize(i)).has_value();
        for (int i = 0; i < kTextCount && !textSized; ++i)
            if (m_.GetTxtType(i) == 1)
                textSized = TextFontOf(m_.GetTxtFontSize(i)).has_value();
    }
    // A kind never drawn stays empty and counts as not carried, because an empty optional never
    // equals false.
    return captionSized == false || textSized == false;
}

CarriedState ScreenRenderer::CardScreensLeave()
{
    CarriedState left;
    // The back colour of the last background that sets one: a picture that can be shown keeps
    // the colour before it, a missing or unreadable one leaves white.
    for (int s = kScreenCount - 1; s >= 0 && !left.back; --s) {
        const std::string& bg = m_.ScreenBG[static_cast<std::size_t>(s)];
        switch (ClassifyBackground(bg)) {
        case BackgroundKind::Color:
            // The alpha byte is forced to opaque.
            left.back = ColorValueToRgb(ParseBackgroundColor(bg)) | 0xFF000000u;
            break;
        case BackgroundKind::Logo:
            left.back = kLogoBack;
            break;
        case BackgroundKind::File: {
            const auto file = paths_.Map(bg);
            const QImage* picture = nullptr;
            if (!PathExists(file) || !Picture(file, picture))
                left.back = kWhite;
            break;
        }
        }
    }
    // The fonts of the last caption and the last plain text of a known size.
    for (int s = 0; s < kScreenCount; ++s) {
        m_.SetScreen(s);
        for (int i = 0; i < kButtonCount; ++i)
            if (DrawnFace(i))
                if (const auto style = ButtonCaptionStyle(m_.GetBtnSize(i)))
                    left.captionFont = CanvasFont{PointsToPixels(style->points), false};
        for (int i = 0; i < kTextCount; ++i)
            if (m_.GetTxtType(i) == 1)
                if (const auto font = TextFontOf(m_.GetTxtFontSize(i)))
                    left.textFont = CanvasFont{PointsToPixels(font->points), font->bold};
    }
    return left;
}

IoResult ScreenRenderer::RenderIPImage()
{
    IoResult r = DrawBackground();
    // Each button index also serves as a pilot index.
    for (int i = 0; i < kButtonCount; ++i) { // kButtonCount == kPilotCount
        RIButton(i);
        RIPilot(i);
    }
    for (int i = 0; i < kSliderCount; ++i)
        RISlider(i);
    for (int i = 0; i < kTextCount; ++i)
        RITitleIP(i);
    return r;
}

IoResult ScreenRenderer::RenderDLImages(int iRes)
{
    for (const bool portrait : {false, true}) {
        const PicSize size = CardPictureSize(iRes, portrait);
        t_.picLayout.Resize(size.width, size.height);
        // Only the project's own size and orientation are drawn. For example, size 1 in landscape
        // draws SR1L, and the other five families get the filler.
        const bool design = iRes == m_.GetScnRes() && (m_.GetLayout() != 0) == portrait;
        if (!design) {
            // Sixteen files of one content: drawn and encoded once, written once, the others
            // linked to it; the canvas keeps the filler colour as its back colour.
            t_.picLayout.Clear(kFiller);
            EncodeBmp(t_.picLayout.Image(), bmp_);
        }
        std::filesystem::path first;
        for (int s = 0; s < kScreenCount; ++s) {
            const auto file = paths_.BMPImagesDir() / CardBitmapName(iRes, portrait, s);
            m_.SetScreen(s);
            IoResult r;
            if (design) {
                r = RenderDLImage();
                if (r) {
                    EncodeBmp(t_.picLayout.Image(), bmp_);
                    r = WriteWorkingFile(file, WriterOf(bmp_), false);
                }
            } else if (first.empty() || !LinkFileOver(first, file)) {
                r = WriteWorkingFile(file, WriterOf(bmp_), false);
                if (first.empty())
                    first = file;
            }
            if (!r)
                return r;
        }
    }
    return IoResult::Ok();
}

IoResult ScreenRenderer::RenderIPImages(int iRes)
{
    // Previews are made only for the design's own size, in its orientation.
    if (iRes != m_.GetScnRes())
        return IoResult::Ok();
    const PicSize size = CardPictureSize(iRes, m_.GetLayout() != 0);
    t_.picLayout.Resize(size.width, size.height);
    for (int s = 0; s < kScreenCount; ++s) {
        m_.SetScreen(s);
        if (IoResult r = RenderIPImage(); !r)
            return r;
        EncodeBmp(t_.picLayout.Image(), bmp_);
        if (IoResult r = WriteWorkingFile(paths_.PreviewDir() / PreviewName(s), WriterOf(bmp_), false); !r)
            return r;
    }
    return IoResult::Ok();
}

void ShowFileNotFound(Prompts& prompts, const std::string& stored)
{
    prompts.Message(MsgIcon::Information, "File Missing", "File Not Found\n" + stored, MsgButtons::Ok);
}

} // namespace kx4
