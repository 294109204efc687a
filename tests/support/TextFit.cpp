/*
 * Finds captions that their controls cut off by measuring each text in that control's font against
 * the rectangle its style or layout gives the text. ClippedTexts walks the window's labels,
 * captioned buttons, combo boxes, group boxes, menu bars and menus through findChildren. It skips
 * anything whose parent chain reaches a widget in `skip`, and reports each failure as "objectName:
 * text". Shown drops shortcut ampersands before a width is taken, and Fits compares the text with
 * its room on one line or wrapped. The other exported helpers reuse the label measurement or the
 * label's font for texts given directly.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <algorithm>

namespace kx4::test {
namespace {

// The text as drawn: "&x" marks a shortcut letter, "&&" is one ampersand.
QString Shown(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone '&' at the end is kept because nothing follows it; e.g. "Save && &Quit" becomes
        // "Save & Quit".
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

// Whether `text` fits `room` in `fm`, on one line or wrapped at word boundaries.
bool Fits(const QFontMetrics& fm, const QString& text, const QRect& room, bool wrap)
{
    // Unwrapped text needs one font height per line; e.g. "a\nb" in a 14-pixel-high font needs 28
    // pixels of room.
    if (!wrap)
        return fm.horizontalAdvance(text) <= room.width() && fm.height() * (text.count('\n') + 1) <= room.height();
    // A word wider than the room would stick out of it.
    const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::AlignLeft | Qt::TextWordWrap, text);
    // The measuring box is 100000 pixels tall, so the wrapped height is never capped and can be
    // compared with the room's real height.
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Where a plain-text label draws its text: inside its frame and margin, less its indent on the
// sides it is aligned to.
QRect LabelRoom(const QLabel& label)
{
    QRect room = label.contentsRect();
    const int margin = label.margin();
    room.adjust(margin, margin, -margin, -margin);
    int indent = label.indent();
    // With a frame and a negative indent, the indent becomes half the width of 'x' less the
    // margin; e.g. 'x' 8 wide and margin 1 give 3.
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment align = label.alignment();
        // Left and right are separate flags and horizontal centering sets neither, so a centered
        // label loses no width to the indent.
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

bool LabelFits(const QLabel& label, const QString& text)
{
    return Fits(label.fontMetrics(), text, LabelRoom(label), label.wordWrap());
}

bool ButtonFits(const QAbstractButton& button)
{
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    opt.rect = button.rect();
    // Radio buttons and check boxes take their own contents sub-element; every other button uses
    // the push button one.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    const QRect room = button.style()->subElementRect(contents, &opt, &button);
    // A button without a "wordWrap" property yields an invalid value, which reads as false and so
    // measures one line.
    return Fits(button.fontMetrics(), Shown(button.text()), room, button.property("wordWrap").toBool());
}

QString TextOf(const QWidget& control)
{
    // Any other control yields an empty text, so a report still names it by objectName alone.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* list = qobject_cast<const QComboBox*>(&control))
        return list->currentText();
    return {};
}

bool InSkipped(const QWidget* w, const std::vector<const QWidget*>& skip)
{
    // Climbing the parent chain means a widget in `skip` excludes itself and everything nested
    // inside it.
    for (; w; w = w->parentWidget())
        if (std::find(skip.begin(), skip.end(), w) != skip.end())
            return true;
    return false;
}

} // namespace

std::vector<std::string> ClippedTexts(const QWidget& window, const std::vector<const QWidget*>& skip)
{
    std::vector<std::string> out;
    const auto report = [&](const QObject& control, const QString& text) {
        out.push_back(control.objectName().toStdString() + ": " + text.toStdString());
    };
    const auto measured = [&](const QWidget* w) { return !InSkipped(w, skip); };

    for (const QLabel* label : window.findChildren<QLabel*>())
        if (measured(label) && !label->text().isEmpty() && !LabelFits(*label, label->text()))
            report(*label, label->text());

    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Only these three kinds are measured; tool buttons and other buttons are passed over.
        const bool captioned = qobject_cast<const QPushButton*>(button) || qobject_cast<const QCheckBox*>(button)
            || qobject_cast<const QRadioButton*>(button);
        if (captioned && measured(button) && !button->text().isEmpty() && !ButtonFits(*button))
            report(*button, button->text());
    }

    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        if (!measured(list))
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.rect = list->rect();
        // Every entry is measured on one line against the edit field, not only the current one,
        // since any entry can become the shown one.
        const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i)
            if (!Fits(list->fontMetrics(), list->itemText(i), room, false))
                report(*list, list->itemText(i));
    }

    for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        if (!measured(frame) || frame->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(frame);
        opt.text = frame->title();
        opt.rect = frame->rect();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
        // The title counts as cut when its rectangle reaches past the group box's own rectangle.
        if (!frame->rect().contains(title))
            report(*frame, frame->title());
        // A control that reaches the frame's line or title is cut by them.
        const QRect inside = frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, frame);
        // Only direct children are checked, and separate windows parented to the frame are not
        // laid out inside it.
        for (const QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow() && !inside.contains(control->geometry()))
                report(*control, TextOf(*control));
    }

    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (!measured(bar))
            continue;
        for (QAction* a : bar->actions()) {
            // An item that does not fit the bar is moved into its overflow menu.
            const QRect place = bar->actionGeometry(a);
            // An empty geometry marks an item the bar did not place on itself.
            if (a->isVisible() && (place.isEmpty() || !bar->rect().contains(place)
                                   || bar->fontMetrics().horizontalAdvance(Shown(a->text())) > place.width()))
                report(*a, a->text());
        }
    }

    for (QMenu* menu : window.findChildren<QMenu*>()) {
        if (!measured(menu))
            continue;
        // Polishing first lets the style settle the menu before item geometries and its font
        // metrics are read.
        menu->ensurePolished();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QRect place = menu->actionGeometry(a);
            // Only width is compared here; the item's height is not measured.
            if (menu->fontMetrics().horizontalAdvance(Shown(a->text())) > place.width())
                report(*a, a->text());
        }
    }
    return out;
}

std::vector<std::string> ClippedInLabel(const QLabel& label, const std::vector<QString>& texts)
{
    // Each text is measured against the label's current geometry and settings, whatever text the
    // label now holds.
    std::vector<std::string> out;
    for (const QString& text : texts)
        if (!LabelFits(label, text))
            out.push_back(label.objectName().toStdString() + ": " + text.toStdString());
    return out;
}

QString Widest(const QLabel& label, const std::vector<QString>& texts)
{
    const QFontMetrics fm = label.fontMetrics();
    QString widest;
    // Starting below zero lets the first text win even at width 0; later ties keep the earlier
    // text, and an empty list gives an empty string.
    int most = -1;
    for (const QString& text : texts)
        if (const int w = fm.horizontalAdvance(text); w > most) {
            most = w;
            widest = text;
        }
    return widest;
}

QString ShownToolTip(const QWidget& widget)
{
    const QString tip = widget.toolTip();
    // A tooltip that looks like markup is parsed as HTML and flattened, so "<b>Open</b>" gives
    // "Open"; plain tooltips return unchanged.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace kx4::test
