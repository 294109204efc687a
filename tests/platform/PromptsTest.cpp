/*
 * Exercises the prompt layer in two ways: QtPrompts against real Qt modal message boxes and file
 * dialogs, and ScriptedPrompts, which plays back queued answers. Message and FileDialog block
 * inside their own event loop, so each Qt test first arms WhenModal. Its timer fires inside that
 * loop, finds the active modal widget, reads what it shows and presses a button, which lets the
 * blocking call return. QtNameFilters and WithDefaultExtension are checked as plain functions. The
 * scripted tests check the order in which answers are taken, the log of every question and the
 * report of unscripted ones.
 */
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"

#include "TempDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace kx4;

namespace {

// Runs `act` on the modal window once it is up.
void WhenModal(std::function<void(QWidget*)> act)
{
    // The timer only finds a widget once the prompt under test is running its modal loop. It looks
    // again every 10 ms, so act runs once, on the first modal widget found.
    QTimer::singleShot(10, [act] {
        if (QWidget* w = QApplication::activeModalWidget())
            act(w);
        else
            WhenModal(act);
    });
}

} // namespace

TEST(QtNameFilters, WindowsFiltersMatchBothCasesAndEveryFile)
{
    // Each "label|patterns" pair becomes one Qt filter. The bracket in the label is rebuilt from
    // the patterns, and each pattern gains its upper and lower case forms where they differ:
    // "*.Dib" gives "*.Dib *.DIB *.dib", while "*.bmp" only adds "*.BMP". Semicolons become
    // spaces, "*.*" becomes "*", and pairs are joined by ";;".
    EXPECT_EQ(QtNameFilters("Brivane Touch Data Files (*.KQC)|*.KQC|All Files (*.*)|*.*").toStdString(),
              "Brivane Touch Data Files (*.KQC *.kqc);;All Files (*)");
    EXPECT_EQ(QtNameFilters("Pictures (*.bmp;*.Dib)|*.bmp;*.Dib").toStdString(),
              "Pictures (*.bmp *.BMP *.Dib *.DIB *.dib)");
    EXPECT_EQ(QtNameFilters("").toStdString(), "");
}

TEST(QtPrompts, AMessageBoxShowsItsTextsAndGivesTheButtonPressed)
{
    QtPrompts prompts;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Captures by reference because it runs inside Message, before the expectations below read
    // what it saw.
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    // The No button must map back to MsgAnswer::No.
    EXPECT_EQ(prompts.Message(MsgIcon::Question, "QVR Brivane KX4 Pro", "Discard Any Changes?", MsgButtons::YesNo),
              MsgAnswer::No);
    EXPECT_EQ(title.toStdString(), "QVR Brivane KX4 Pro");
    EXPECT_EQ(text.toStdString(), "Discard Any Changes?");
    EXPECT_EQ(icon, QMessageBox::Question);

    // A path that reads as markup is shown as it stands, the line break kept.
    const test::TempDir dir;
    // Rich text would read this as an image tag and bold markup. It must instead come back byte
    // for byte, with PlainText as the format.
    const std::string named = "<img src=\"" + (dir / "sentinel.png").string() + "\"><b>Panel</b>.KQC Not Found.\nBuild Canceled";
    Qt::TextFormat format = Qt::AutoText;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(prompts.Message(MsgIcon::Information, "File Not Found", named, MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(text.toStdString(), named);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(QtPrompts, AnOpenDialogGivesTheChosenFileOrNothingWhenCancelled)
{
    test::TempDir dir;
    { std::ofstream(dir / "Panel.kqc") << "x"; }
    QtPrompts prompts;
    FileDialogRequest request;
    request.filter = "Brivane Touch Data Files (*.KQC)|*.KQC|All Files (*.*)|*.*";
    request.folder = dir.path();
    request.fileName = "*.KQC";

    QStringList filters;
    // fileNameEdit is the name field of Qt's own widget dialog, so this needs QtPrompts to show
    // that dialog rather than a native one. Here accept is called directly, since nothing else has
    // to be armed first.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        filters = dlg->nameFilters();
        dlg->findChild<QLineEdit*>("fileNameEdit")->setText("Panel.kqc");
        QMetaObject::invokeMethod(dlg, "accept");
    });
    const auto chosen = prompts.FileDialog(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir / "Panel.kqc");
    // Two filters, one for each label and pattern pair in the request.
    EXPECT_EQ(filters.size(), 2);

    // Rejecting the dialog is a cancel, which FileDialog reports as no value.
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(prompts.FileDialog(request).has_value());
}

TEST(QtPrompts, ASaveDialogAddsTheExtensionToATypedNameAndAsksAboutThatFile)
{
    test::TempDir dir;
    { std::ofstream(dir / "<b>Old.KQC") << "x"; }
    QtPrompts prompts;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = "Brivane Touch Data Files (*.KQC)|*.KQC|All Files (*.*)|*.*";
    request.folder = dir.path();
    request.defaultExtension = "KQC";

    const auto typed = [](const QString& name) {
        return [name](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            // Queued, so accept runs after this callback returns. A direct call would open the
            // overwrite question inside the callback and block before the nested WhenModal below
            // could be armed.
            QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
        };
    };
    WhenModal(typed("test1"));
    // The typed name has no dot, so defaultExtension is appended: "test1" gives test1.KQC.
    EXPECT_EQ(prompts.FileDialog(request), dir / "test1.KQC");

    // "<b>Old" names the existing "<b>Old.KQC": the dialog asks before replacing it, and shows the
    // name as it stands.
    QString question;
    Qt::TextFormat format = Qt::AutoText;
    // The outer callback types the name and queues accept. The inner watcher is armed in the same
    // turn and answers the overwrite question that accept then raises.
    WhenModal([&](QWidget* w) {
        typed("<b>Old")(w);
        WhenModal([&](QWidget* box) {
            auto* asked = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(asked, nullptr);
            question = asked->text();
            format = asked->textFormat();
            asked->button(QMessageBox::Yes)->click();
        });
    });
    EXPECT_EQ(prompts.FileDialog(request), dir / "<b>Old.KQC");
    // Yes keeps the choice. The question must name the full file, extension included, as plain
    // text.
    EXPECT_TRUE(question.contains("<b>Old.KQC")) << question.toStdString();
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(WithDefaultExtension, OnlyANameWithoutADotGetsIt)
{
    // Only the last path component counts. A dot in a folder ("/d.x") does not, any dot in the
    // name does, even a trailing one, and an empty extension adds nothing.
    EXPECT_EQ(WithDefaultExtension("/d/test1", "KQC"), "/d/test1.KQC");
    EXPECT_EQ(WithDefaultExtension("/d.x/test1", "KQS"), "/d.x/test1.KQS");
    EXPECT_EQ(WithDefaultExtension("/d/test1.kqc", "KQC"), "/d/test1.kqc");
    EXPECT_EQ(WithDefaultExtension("/d/Backup.old", "KQC"), "/d/Backup.old");
    EXPECT_EQ(WithDefaultExtension("/d/test1.", "KQC"), "/d/test1.");
    EXPECT_EQ(WithDefaultExtension("/d/test1", ""), "/d/test1");
}

TEST(ScriptedPrompts, RecordsEveryQuestionAndGivesTheScriptedAnswers)
{
    ScriptedPrompts p;
    // Message answers and file choices share one queue, taken in call order. The four calls below
    // use up all four entries.
    p.Answer(MsgAnswer::Yes);
    p.ChooseFile("/tmp/a.KQC");
    p.Answer(MsgAnswer::Ok);
    p.CancelFile();

    EXPECT_EQ(p.Message(MsgIcon::Question, "T", "Q?", MsgButtons::YesNo), MsgAnswer::Yes);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = "F (*.KQC)|*.KQC";
    EXPECT_EQ(p.FileDialog(request), std::filesystem::path("/tmp/a.KQC"));
    EXPECT_EQ(p.Message(MsgIcon::Critical, "Error", "Bad", MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_FALSE(p.FileDialog(request).has_value());
    EXPECT_EQ(p.Pending(), 0u);

    // Every call is logged in order. isDialog tells file dialogs from message boxes, and each
    // entry keeps its arguments.
    ASSERT_EQ(p.Log().size(), 4u);
    EXPECT_FALSE(p.Log()[0].isDialog);
    EXPECT_EQ(p.Log()[0].icon, MsgIcon::Question);
    EXPECT_EQ(p.Log()[0].text, "Q?");
    EXPECT_EQ(p.Log()[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(p.Log()[1].isDialog);
    EXPECT_EQ(p.Log()[1].dialog.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(p.Log()[2].title, "Error");
    EXPECT_EQ(p.Log()[2].icon, MsgIcon::Critical);
}

TEST(ScriptedPrompts, ReportsWhatWasNotScriptedAndAnswersSafely)
{
    ScriptedPrompts p;
    std::vector<std::string> reports;
    // Every unscripted call is reported through this hook and answered cautiously: No for a Yes/No
    // box, no file for a dialog.
    p.OnUnscripted = [&](const std::string& what) { reports.push_back(what); };

    EXPECT_EQ(p.Message(MsgIcon::Question, "T", "Discard?", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_FALSE(p.FileDialog(FileDialogRequest{}).has_value());
    // An answer of the wrong kind is no answer.
    p.Answer(MsgAnswer::Ok);
    // Ok is no answer to a Yes/No box, so the box still gets No and a report. Likewise the Yes
    // below is no answer to a file dialog.
    EXPECT_EQ(p.Message(MsgIcon::Question, "T", "Discard?", MsgButtons::YesNo), MsgAnswer::No);
    p.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(p.FileDialog(FileDialogRequest{}).has_value());

    // Four reports: two calls with nothing queued and two with an answer of the wrong kind. The
    // first report names the box's text.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_NE(reports[0].find("Discard?"), std::string::npos);
    EXPECT_EQ(p.Pending(), 1u) << "the answer meant for a box stays for the next box";
}
