#pragma once
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace vantor {

// Types text as a user does: ASCII through the keys, anything else as the
// input method's committed text (how Japanese reaches a box).
inline void typeText(QWidget *box, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClicks(box, QString(ch));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(box, &commit);
        }
    }
}

// Clicks a check box on its box, where a user clicks it (a box stretched by
// its layout does not take clicks beyond its caption).
inline void clickCheck(QWidget *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace vantor
