#include "ui/shell/ModalDialog.h"

#include "ui/controls/ScriptEditorTopMost.h"
#include "ui/controls/clsUpDown.h"
#include "ui/shell/MainWindowServices.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace vantor {

namespace {
RunModalHook &hook()
{
    static RunModalHook h;
    return h;
}
} // namespace

ModalDialog::ModalDialog(QWidget *owner) : QDialog(owner) {}

ModalDialog::~ModalDialog() { finishOnce(); }

QPushButton *ModalDialog::newOkButton()
{
    auto *button = new QPushButton(QStringLiteral("&OK"), this);
    button->setObjectName(QStringLiteral("cmdOK"));
    button->setAutoDefault(false);
    return button;
}

QPushButton *ModalDialog::newCancelButton()
{
    auto *button = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    button->setObjectName(QStringLiteral("cmdCancel"));
    button->setAutoDefault(false);
    return button;
}

QBoxLayout *ModalDialog::okCancelRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void ModalDialog::cancel()
{
    m_cancel = true;
    reject();
}

void ModalDialog::showEvent(QShowEvent *event)
{
    if (!m_suspended) {
        m_suspended = true;
        SuspendScriptEditorTopMost();
    }
    QDialog::showEvent(event);
}

void ModalDialog::closeEvent(QCloseEvent *event)
{
    if (!queryClose()) {
        event->ignore();
        return;
    }
    m_cancel = true;
    QDialog::closeEvent(event);
}

void ModalDialog::reject()
{
    m_cancel = true;
    QDialog::reject();
}

void ModalDialog::done(int result)
{
    finishOnce();
    QDialog::done(result);
}

void ModalDialog::finishOnce()
{
    // The shared spin control sits inside the box it serves: let it go
    // before the box disappears with the dialog.
    if (clsUpDown *upDown = inUpDown()) {
        if (clsNumTextBox *buddy = upDown->Buddy()) {
            if (QLineEdit *box = buddy->TextObject(); box && isAncestorOf(box))
                upDown->setBuddy(nullptr);
        }
    }
    if (m_suspended) {
        m_suspended = false;
        ResumeScriptEditorTopMost();
    }
}

int runModal(QDialog &dialog)
{
    ModalScope modal;
    if (QWidget *owner = dialog.parentWidget()) {
        const QRect frame = owner->window()->geometry();
        // A dialog that set its own size keeps it; only one that did not
        // takes the size its layout asks for.
        if (!dialog.testAttribute(Qt::WA_Resized))
            dialog.adjustSize();
        QRect r(QPoint(), dialog.size());
        r.moveCenter(frame.center());
        if (QScreen *screen = owner->window()->screen()) {
            const QRect area = screen->availableGeometry();
            r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
            r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
        }
        dialog.move(r.topLeft());
    }
    if (hook())
        return hook()(dialog);
    return dialog.exec();
}

RunModalHook setRunModalHook(RunModalHook h)
{
    RunModalHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

} // namespace vantor
