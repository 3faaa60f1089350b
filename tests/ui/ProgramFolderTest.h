#pragma once
// A window test with a program folder of its own (settings, the movies it
// makes) and the message recorder in place of message boxes; both are given
// back when the test ends, after the fixture's own windows are gone.
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "ui/ensureApplication.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vantor::testing {

class ProgramFolderTest : public ::testing::Test {
protected:
    ProgramFolderTest()
    {
        ensureApplication();
        setProgramFolder(dir.path());
        previousSink = setMessageSink(messages);
    }
    ~ProgramFolderTest() override
    {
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
    // Fails the test for each message shown so far.
    void expectNoMessages() const
    {
        for (const auto &e : messages->entries)
            ADD_FAILURE() << e.text.toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previousSink;
};

} // namespace vantor::testing
