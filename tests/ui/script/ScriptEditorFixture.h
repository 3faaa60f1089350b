#pragma once
// A script editor under test: a program folder of its own with fixture
// keyword and colour files, the recording main window, and a host panel
// that keeps the scripts handed back to it.
#include "TestFiles.h"
#include "WaitFor.h"
#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "ui/FakeMainWindow.h"
#include "ui/UserActs.h"
#include "ui/controls/PictureBox.h"
#include "ui/ensureApplication.h"
#include "ui/script/ScriptBox.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/shell/FramePanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vantor::scripttest {

class HostPanel : public FramePanel {
public:
    QStringList scripts;
    bool fail = false;
    QString FrameCaption() const override { return QString(); }
    void setFrameCaption(const QString &) override {}
    QWidget *fraEdit() override { return &area; }
    void Resize(qint32) override {}
    void dock(const std::shared_ptr<clsLayerObject> &, const std::shared_ptr<clsSymbolData> &, bool) override {}
    void setScript(const QString &script) override
    {
        if (fail)
            raiseError(ErrNo::InvalidCall, QStringLiteral("Script"), QStringLiteral("保存できません。"));
        scripts << script;
    }
    QWidget area;
};

// Colours of the fixture file, in its order.
inline const QColor CommentColor(0, 128, 0), NumberColor(255, 0, 0), StringColor(128, 0, 128),
    Keyword1Color(0, 0, 255), Keyword2Color(0, 128, 128);

// Clicks one of the editor's picture buttons by its picture box's name.
inline void click(frmScriptEditor &e, const char *pictureBox)
{
    PictureBox *box = e.findChild<PictureBox *>(QString::fromLatin1(pictureBox));
    ASSERT_NE(box, nullptr) << pictureBox;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
}

// A click into the script's text, as a person starts working in it: at its
// top-left corner, so that the caret lands at the start.
inline void clickIntoScript(frmScriptEditor &e) { vantor::testing::clickIntoText(e.rtxtScript()); }

// A click into the find box's text field.
inline void clickIntoSeekBox(frmScriptEditor &e)
{
    QLineEdit *field = e.cboSeekText()->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
}

// The find box's text typed over, after a click into it.
inline void typeInSeekBox(frmScriptEditor &e, const QString &text)
{
    vantor::testing::typeOver(e.cboSeekText()->lineEdit(), text);
}

// The foreground colour the box's colouring gives the character at a position.
inline QColor shownColor(ScriptBox *box, int position)
{
    const QTextBlock block = box->document()->findBlock(position);
    const int at = position - block.position();
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (at >= r.start && at < r.start + r.length && r.format.hasProperty(QTextFormat::ForegroundBrush))
            return r.format.foreground().color();
    return box->foreColor();
}

class ScriptEditorTest : public ::testing::Test {
protected:
    ScriptEditorTest()
    {
        setProgramFolder(dir.path());
        previousSink = setMessageSink(messages);
        QDir(dir.path()).mkpath(QStringLiteral("keyword/default"));
        write(QStringLiteral("keyword/default/keyword1.txt"), QStringLiteral("動作\r\ngotoAndPlay\r\nstop"));
        write(QStringLiteral("keyword/default/keyword2.txt"), QStringLiteral("\r\ntrace"));
        write(QStringLiteral("keyword/default/color.txt"),
              QStringLiteral("#008000\r\n#FF0000\r\n#800080\r\n#0000FF\r\n#008080\r\n#000000\r\n#000000\r\n#000000"));
        SetEditorTabToSpace(true);
        SetEditorTabWidth(4);
        SetFlgTextSetColor(true);
        SetFlgEditorDispCtrlChar(false);
        SetEditorBackColor(0xFFFFFF);
        SetEditorForeColor(0);
    }
    ~ScriptEditorTest() override
    {
        delete frmScriptEditor::loaded();
        main.reset();
        setMessageSink(previousSink);
        setProgramFolder(QString());
    }
    void write(const QString &relative, const QString &text)
    {
        vantor::testing::writeTestFile(dir.filePath(relative), codepage::toAnsi(text));
    }
    QString appIni() const
    {
        return codepage::fromAnsi(vantor::testing::readTestFile(dir.filePath(QStringLiteral("app.ini"))));
    }
    // The editor, shown floating, holding a frame action.
    frmScriptEditor &open(const QString &script, int kind = 0)
    {
        frmScriptEditor *e = frmScriptEditor::ShowScriptEditor();
        e->setFrmFrame(&host);
        e->SetScriptText(kind, script);
        return *e;
    }
    // The caret put at a position as a person puts it: a click there in the
    // text; a selection from anchor is a click at the anchor and a
    // Shift+click at the position. The position must be in sight.
    static void caretTo(ScriptBox *box, int position, int anchor = -1)
    {
        const auto clickAt = [box](int at, Qt::KeyboardModifiers keys) {
            QTextCursor c(box->document());
            c.setPosition(at);
            QTest::mouseClick(box->viewport(), Qt::LeftButton, keys, box->cursorRect(c).center());
        };
        clickAt(anchor < 0 ? position : anchor, {});
        if (anchor >= 0)
            clickAt(position, Qt::ShiftModifier);
        const QTextCursor now = box->textCursor();
        EXPECT_EQ(now.position(), position) << "the click put the caret elsewhere";
        EXPECT_EQ(now.anchor(), anchor < 0 ? position : anchor) << "the click selected elsewhere";
    }

    ApplicationFirst app;
    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previousSink;
    std::unique_ptr<FakeMainWindow> main = std::make_unique<FakeMainWindow>();
    HostPanel host;
};

} // namespace vantor::scripttest
