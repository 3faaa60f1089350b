#pragma once
// What the filter and effect editor tests share: a program folder of their
// own (settings, sample movies), the message recorder, the recording main
// window, and screenshots of the windows under build/screenshots/filters.
#include "ui/FakeMainWindow.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "ui/ensureApplication.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace vantor::filterstest {

inline void saveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = QStringLiteral(VANTOR_BINARY_DIR "/screenshots/filters");
    QDir().mkpath(folder);
    window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        ensureApplication();
        setProgramFolder(dir.path());
        previousSink = setMessageSink(messages);
        main = std::make_unique<FakeMainWindow>();
    }
    ~WindowTest() override
    {
        main.reset();
        setMessageSink(previousSink);
        setProgramFolder(QString());
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &e : messages->entries)
            out << e.text;
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previousSink;
    std::unique_ptr<FakeMainWindow> main;
};

} // namespace vantor::filterstest
