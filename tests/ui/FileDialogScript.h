#pragma once
// Driving a modal file dialog as a person does, from a timer that also runs
// inside the dialog's own event loop: wait until its folder is listed,
// type into the file-name box, press Return. Every wait has a deadline.
#include "ui/UserActs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantor::testing {

inline constexpr int DialogTimeoutMs = 10000;

// Acts on the modal file dialog that the call opens, once its folder is
// listed (ready(dialog) says when); a dialog that never gets there, or is
// still open at the deadline, is cancelled and the test fails.
class DialogScript : public QObject {
public:
    using Step = std::function<void(QFileDialog &)>;
    using Ready = std::function<bool(QFileDialog &)>;
    DialogScript(Ready ready, Step act) : m_ready(std::move(ready)), m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogScript::poll);
        m_timer.start(20);
    }
    bool acted() const { return m_acted; }

private:
    void poll()
    {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (m_deadline.hasExpired()) {
            m_timer.stop();
            ADD_FAILURE() << (m_acted ? "the dialog stayed open" : "the dialog did not get ready in time");
            d->reject();
            return;
        }
        if (m_acted || !d->isVisible() || !m_ready(*d))
            return;
        m_acted = true;
        // The person works in the dialog in front, where the keys reach its
        // focused box.
        if (!d->isActiveWindow() && !test::activateAsUser(d))
            ADD_FAILURE() << "the file dialog did not come to the front";
        m_act(*d);
    }
    Ready m_ready;
    Step m_act;
    QTimer m_timer;
    QDeadlineTimer m_deadline{2 * DialogTimeoutMs};
    bool m_acted = false;
};

inline QFileSystemModel *modelOf(QFileDialog &d)
{
    return d.findChild<QFileSystemModel *>();
}

// The folder's entries are in the dialog's model: it has read the folder.
inline bool folderListed(QFileDialog &d, const QString &folder, int entries)
{
    QFileSystemModel *model = modelOf(d);
    if (!model)
        return false;
    const QModelIndex index = model->index(folder);
    return index.isValid() && !model->canFetchMore(index) && model->rowCount(index) >= entries;
}

inline QLineEdit *nameBox(QFileDialog &d)
{
    return d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Replaces the file-name box's text with typed, after a click into the box.
inline void typeName(QFileDialog &d, const QString &typed)
{
    QLineEdit *box = nameBox(d);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(clickInto(box));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, typed);
}

// Return as a person presses it until the dialog closes: where the name
// box's completion list is up, the key goes to the list (which takes the
// first press), else to the box.
inline void pressReturnUntilClosed(QFileDialog &d)
{
    auto *again = new QTimer(&d);
    QObject::connect(again, &QTimer::timeout, &d, [&d, again] {
        if (!d.isVisible()) {
            again->stop();
            return;
        }
        QLineEdit *box = nameBox(d);
        QCompleter *completer = box ? box->completer() : nullptr;
        if (completer && completer->popup() && completer->popup()->isVisible())
            QTest::keyClick(completer->popup(), Qt::Key_Return);
        else if (box)
            QTest::keyClick(box, Qt::Key_Return);
    });
    again->start(50);
}

// Types the folder into the name box, waits (bounded) until the dialog has
// listed at least entries of it, then types the name and presses Return.
// listed tells whether the folder was listed in time.
inline void typeFolderThenName(QFileDialog &d, const QString &folder, int entries, const QString &name,
                               bool *listed)
{
    typeName(d, folder);
    auto *wait = new QTimer(&d);
    auto deadline = std::make_shared<QDeadlineTimer>(DialogTimeoutMs);
    QObject::connect(wait, &QTimer::timeout, &d, [&d, wait, deadline, folder, entries, name, listed] {
        const bool done = folderListed(d, QDir::cleanPath(folder), entries);
        if (!done && !deadline->hasExpired())
            return;
        wait->stop();
        *listed = done;
        // While the completion list is up the keys go to it, and it hands
        // them to the box.
        QLineEdit *box = nameBox(d);
        QCompleter *completer = box ? box->completer() : nullptr;
        const bool listUp = completer && completer->popup() && completer->popup()->isVisible();
        typeText(listUp ? static_cast<QWidget *>(completer->popup()) : box, name);
        pressReturnUntilClosed(d);
    });
    wait->start(20);
}

} // namespace vantor::testing
