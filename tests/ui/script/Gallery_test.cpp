// Screenshots of the script editor with a coloured script, floating and
// docked, written to <build>/screenshots/script/.
#include "ScriptEditorFixture.h"

#include <QApplication>

using namespace vantor;
using namespace vantor::scripttest;

namespace {

const QString Sample = QStringLiteral(
    "// 毎フレーム少しずつ動かす\r\n"
    "function step(n) {\r\n"
    "\tvar speed = 0x1F + n * 3.5; /* 1 フレームあたり */\r\n"
    "\tif (_x > 400) {\r\n"
    "\t\tgotoAndPlay(\"end\");\r\n"
    "\t}\r\n"
    "\ttrace(\"x = \" + _x);\u3000// 全角空白\r\n"
    "\treturn speed;\r\n"
    "}\r\n"
    "step(2);");

QString save(QWidget &w, const QString &name)
{
    const QString folder = QStringLiteral(VANTOR_BINARY_DIR "/screenshots/script");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    w.grab().save(path);
    return path;
}

class GalleryTest : public ScriptEditorTest {
protected:
    GalleryTest()
    {
        // The shipped lists and colours, as a user first sees them.
        const QString shipped = QStringLiteral(VANTOR_TEST_DATA "/../../resources/keyword/default/");
        for (const char *name : {"keyword1.txt", "keyword2.txt", "keyword3.txt", "keyword4.txt", "color.txt"}) {
            const QString target = dir.filePath(QStringLiteral("keyword/default/") + QString::fromLatin1(name));
            QFile::remove(target);
            QFile::copy(shipped + QString::fromLatin1(name), target);
        }
        QDir(dir.path()).mkpath(QStringLiteral("icons"));
        QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/../../resources/icons/commandicons.bmp"),
                    dir.filePath(QStringLiteral("icons/commandicons.bmp")));
        SetFlgEditorDispCtrlChar(true);
        SetEditorIndentColor(0xC0C0C0);
        SetEditorCrLfColor(0xFF8080);
    }
};

} // namespace

TEST_F(GalleryTest, FloatingEditorWithAColouredScript)
{
    frmScriptEditor &e = open(Sample);
    e.resize(720, 300);
    clickIntoScript(e);
    caretTo(e.rtxtScript(), int(e.rtxtScript()->text().indexOf(QLatin1Char('}'))) + 1);
    QApplication::processEvents();
    EXPECT_FALSE(save(e, QStringLiteral("floating")).isEmpty());
}

TEST_F(GalleryTest, DockedEditorInTheMainWindow)
{
    frmScriptEditor &e = open(Sample);
    QWidget *mainWidget = main->mainWidget();
    mainWidget->resize(1020, 420);
    main->picFraScriptEditor()->setGeometry(280, 0, 740, 420);
    QPalette host = main->picFraScriptEditor()->palette();
    host.setColor(QPalette::Window, QColor(0xd4, 0xd0, 0xc8));
    main->picFraScriptEditor()->setPalette(host);
    main->picFraScriptEditor()->setAutoFillBackground(true);
    mainWidget->show();
    QTest::mouseClick(e.cmdDocking(), Qt::LeftButton);
    ASSERT_TRUE(e.docking());
    QApplication::processEvents();
    EXPECT_FALSE(save(*mainWidget, QStringLiteral("docked")).isEmpty());
}
