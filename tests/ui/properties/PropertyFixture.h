#pragma once
// A project with a fake main window for the property-dialog tests: the
// dialogs registered, messages recorded, every modal show answered by a
// test action on the shown dialog, screenshots saved.
#include "foundation/AppFolder.h"
#include "SymbolFixtures.h"
#include "ui/Screenshots.h"
#include "model/library/clsSymbolData.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "ui/FakeMainWindow.h"
#include "ui/ensureApplication.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/shell/ModalDialog.h"
#include "ui/properties/TypeText.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace vantor {

inline void saveShot(QWidget *widget, const QString &name) { testing::saveScreenshot(*widget, "properties", name); }

class PropertyFixture : public ::testing::Test, public ApplicationFirst {
protected:
    PropertyFixture()
    {
        registerPropertyDialogs();
        m_previousSink = setMessageSink(sink);
        // The sample movies ("textEdit.swf", "SyblPrev.swf") go to the
        // program folder: each test gets its own, so that tests running
        // side by side never read each other's samples.
        m_previousProgramFolder = programFolder();
        setProgramFolder(m_programFolder.path());
    }
    ~PropertyFixture() override
    {
        setRunModalHook({});
        setMessageSink(m_previousSink);
        setProgramFolder(m_previousProgramFolder);
    }

    // Appends a symbol of the type to the library with the ID.
    SymbolPtr addSymbol(qint32 type, qint32 id)
    {
        return testing::addLibrarySymbol(*main.project().colSymbol(), type, id);
    }

    // Every modal show runs action on the shown dialog; the show returns
    // the dialog's result (a dialog still open is cancelled first).
    void answerModal(std::function<void(QDialog &)> action)
    {
        setRunModalHook([this, action](QDialog &dialog) {
            dialog.show();
            ++shows;
            action(dialog);
            if (dialog.isVisible()) {
                stillOpen = true;
                dialog.close();
            }
            return dialog.result();
        });
    }

    template <class T>
    static T *child(QWidget &parent, const char *name)
    {
        return parent.findChild<T *>(QString::fromLatin1(name));
    }

    FakeMainWindow main;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    int shows = 0;
    bool stillOpen = false;

private:
    std::shared_ptr<MessageSink> m_previousSink;
    QTemporaryDir m_programFolder;
    QString m_previousProgramFolder;
};

} // namespace vantor

