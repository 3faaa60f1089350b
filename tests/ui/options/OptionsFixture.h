#pragma once
// A program folder with its own "app.ini", a fake main window, recorded
// messages and screenshots for the tests of the settings windows. Modal
// shows are answered by a test action on the shown dialog.
#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/SettingsStore.h"
#include "platform/MessageSink.h"
#include "platform/profile.h"
#include "ui/FakeMainWindow.h"
#include "ui/ensureApplication.h"
#include "ui/AnswerEveryModal.h"
#include "ui/UserActs.h"
#include "ui/shell/ModalDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace vantor {

using vantor::testing::clickCheck;

inline void saveOptionShot(QWidget *widget, const QString &name)
{
    for (const QString &folder : {QStringLiteral(VANTOR_BINARY_DIR "/shots/options"), QStringLiteral("/tmp/shots/options")}) {
        QDir().mkpath(folder);
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

class OptionsFixture : public ::testing::Test, public ApplicationFirst {
protected:
    OptionsFixture()
    {
        setProgramFolder(dir.path());
        m_previousSink = setMessageSink(sink);
    }
    ~OptionsFixture() override
    {
        setRunModalHook({});
        setMessageSink(m_previousSink);
        setProgramFolder(QString());
    }

    void putIni(const QByteArray &bytes) const { testing::writeTestFile(AppIniPath(), bytes); }
    QByteArray iniBytes() const { return testing::readTestFile(AppIniPath()); }
    // The stored text of a key, or "<none>".
    QString stored(const char *section, const char *key) const
    {
        return GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"),
                                       1024, AppIniPath());
    }

    // Every modal show runs action on the shown dialog; a dialog left open
    // is closed (Cancel).
    void answerModal(std::function<void(QDialog &)> action) { vantor::testing::answerEveryModal(shows, std::move(action)); }

    QStringList messages() const
    {
        QStringList out;
        for (const auto &e : sink->entries)
            out << e.text;
        return out;
    }

    QTemporaryDir dir;
    FakeMainWindow main;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    int shows = 0;

private:
    std::shared_ptr<MessageSink> m_previousSink;
};

// Types over a box's text the way a user does: a click into the box of the
// window in front, its text selected with the keys, then the new keys.
inline void retype(QLineEdit *box, const QString &text)
{
    ASSERT_TRUE(vantor::testing::clickAndRetype(box, text));
}

inline QString rangeMessage(const QString &min, const QString &max)
{
    return QStringLiteral("設定値は有効範囲を超えています。\r\n[%1～%2]の数値を入力してください。").arg(min, max);
}

} // namespace vantor
