#include "OptionsFixture.h"

#include "platform/Shell.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmVersionInfo.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/shell/WindowCommands.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace vantor;

namespace {

class VersionInfoTest : public OptionsFixture {};

TEST_F(VersionInfoTest, FieldsAreNineCharactersAndThePlayerIsVersion8)
{
    EXPECT_EQ(frmVersionInfo::FlashVersionText(8 << 16), QStringLiteral("Flashプラグイン：8"));
    EXPECT_EQ(frmVersionInfo::FlashVersionText(589824), QStringLiteral("Flashプラグイン：9"));
    struct Case {
        const char *in, *out;
    } fields[] = {{"1.25β3", "1.25β3   "}, {"1.25", "1.25     "}, {"1.2.3.4.5.6", "1.2.3.4.5"}, {"", "         "}};
    for (const Case &c : fields)
        EXPECT_EQ(frmVersionInfo::VersionField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(frmVersionInfo::FileVersionField(QStringLiteral("1, 1, 0, 1")), QStringLiteral("1.1.0.1  "));
    EXPECT_EQ(frmVersionInfo::LibraryLine(QStringLiteral("zlib"), QStringLiteral("1.3")),
              QStringLiteral("zlib        ：1.3      "));

    const QStringList lines = frmVersionInfo::LibraryText().split(QStringLiteral("\r\n"));
    QStringList names;
    for (const QString &line : lines) {
        EXPECT_EQ(line.size(), 12 + 1 + frmVersionInfo::FieldWidth) << line.toStdString();
        names << line.left(12).trimmed();
        EXPECT_NE(line.mid(13).trimmed(), QString()) << line.toStdString();
    }
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("Qt,zlib,FreeType,mpg123,FluidSynth"));
    EXPECT_TRUE(lines[0].contains(QString::fromLatin1(qVersion())));
}

TEST_F(VersionInfoTest, OnlyWebAddressesAreOpened)
{
    auto shell = std::make_shared<RecordingShell>();
    const auto previous = setShell(shell);
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "ftp://example.org/",
                                "http://", "mailto:a@b.c"})
        EXPECT_FALSE(frmVersionInfo::OpenURL(nullptr, QString::fromLatin1(refused))) << refused;
    EXPECT_TRUE(shell->requests.empty());
    EXPECT_TRUE(frmVersionInfo::OpenURL(nullptr, QStringLiteral("https://example.org/vantor")));
    EXPECT_TRUE(frmVersionInfo::OpenURL(nullptr, QStringLiteral("HTTP://example.org/")));
    ASSERT_EQ(shell->requests.size(), 2u);
    EXPECT_EQ(shell->requests[0].kind, QStringLiteral("url"));
    EXPECT_EQ(shell->requests[0].url, QUrl(QStringLiteral("https://example.org/vantor")));
    setShell(previous);
}

TEST_F(VersionInfoTest, TheDialogPlaysTheVersionMovieAndListsTheLibraries)
{
    // The program folder of the build holds the generated movie.
    setProgramFolder(QStringLiteral(VANTOR_PROGRAM_DIR));
    RegisterOptionWindowCommands();
    bool loaded = false;
    answerModal([&loaded](QDialog &dialog) {
        auto &d = static_cast<frmVersionInfo &>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("バージョン情報"));
        EXPECT_EQ(d.lblFlashVersion()->text(), QStringLiteral("Flashプラグイン：8"));
        EXPECT_EQ(d.findChild<QGroupBox *>(QStringLiteral("picFraDllVersion"))->title(),
                  QStringLiteral("Dllバージョン（敬称省略）"));
        EXPECT_TRUE(d.lblDllVersion()->text().contains(QStringLiteral("FluidSynth")));
        loaded = d.playerView()->player().isLoaded();
        if (loaded)
            EXPECT_TRUE(d.playerView()->player().loop());
        saveOptionShot(&d, QStringLiteral("frmVersionInfo"));
    });
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuVersionShow")));
    EXPECT_EQ(shows, 1);
    if (!QFile::exists(frmVersionInfo::MoviePath()))
        GTEST_SKIP() << "no version movie in the program folder";
    EXPECT_TRUE(loaded);
    clearWindowCommands();
}

TEST_F(VersionInfoTest, TheLinksAndTheBannerOpenTheirPagesWhenClicked)
{
    setProgramFolder(QStringLiteral(VANTOR_PROGRAM_DIR));
    RegisterOptionWindowCommands();
    auto shell = std::make_shared<RecordingShell>();
    const auto previous = setShell(shell);
    answerModal([](QDialog &dialog) {
        auto &d = static_cast<frmVersionInfo &>(dialog);
        ASSERT_NE(d.Label1(), nullptr);
        EXPECT_TRUE(d.Label1()->isVisible());
        EXPECT_FALSE(d.Label1()->text().isEmpty());
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(d.lblURL(i), nullptr) << i;
            EXPECT_TRUE(d.lblURL(i)->isVisible()) << i;
            EXPECT_EQ(d.lblURL(i)->text(), frmVersionInfo::LinkAddresses().value(i));
        }
        ASSERT_NE(d.picGetFlash(), nullptr);
        EXPECT_TRUE(d.picGetFlash()->isVisible());
        EXPECT_FALSE(d.picGetFlash()->pixmap().isNull());
        // Every control inside the dialog, none over another.
        const QList<QWidget *> shown{d.lblURL(0), d.lblURL(1), d.Label1(), d.picGetFlash(), d.lblDllVersion()};
        for (QWidget *w : shown) {
            const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
            EXPECT_TRUE(d.rect().contains(r)) << w->objectName().toStdString();
            for (QWidget *other : shown)
                if (other != w && other->parentWidget() == w->parentWidget())
                    EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                        << w->objectName().toStdString() << " " << other->objectName().toStdString();
        }
        saveOptionShot(&d, QStringLiteral("frmVersionInfo-links"));
        QTest::mouseClick(d.lblURL(0), Qt::LeftButton, {}, d.lblURL(0)->rect().center());
        QTest::mouseClick(d.lblURL(1), Qt::LeftButton, {}, d.lblURL(1)->rect().center());
        QTest::mouseClick(d.picGetFlash(), Qt::LeftButton, {}, d.picGetFlash()->rect().center());
        // A click on the plain line opens nothing.
        QTest::mouseClick(d.Label1(), Qt::LeftButton, {}, d.Label1()->rect().center());
    });
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuVersionShow")));
    setShell(previous);
    ASSERT_EQ(shell->requests.size(), 3u);
    for (const auto &r : shell->requests)
        EXPECT_EQ(r.kind, QStringLiteral("url"));
    EXPECT_EQ(shell->requests[0].url, QUrl(frmVersionInfo::LinkAddresses().value(0)));
    EXPECT_EQ(shell->requests[1].url, QUrl(frmVersionInfo::LinkAddresses().value(1)));
    EXPECT_EQ(shell->requests[2].url, QUrl(frmVersionInfo::PlayerDownloadAddress()));
    clearWindowCommands();
}

} // namespace
