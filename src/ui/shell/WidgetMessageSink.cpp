#include "ui/shell/WidgetMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace vantor {

namespace {
// The window the message belongs to: the modal dialog that is up, else the
// active window (an always-on-top editor included), else the focus's window.
// Owned by it, the box stays above it instead of behind it.
QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *focus = QApplication::focusWidget())
        return focus->window();
    return nullptr;
}
} // namespace

int WidgetMessageSink::show(const QString &text, int style, const QString &title)
{
    QMessageBox box(ownerWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    switch (style & 0x70) {
    case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
    case Msg::Question: box.setIcon(QMessageBox::Question); break;
    case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Msg::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int answer;
    };
    std::vector<Button> buttons;
    switch (style & 7) {
    case Msg::OKCancel: buttons = {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}}; break;
    case Msg::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
        break;
    case Msg::YesNoCancel:
        buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
        break;
    case Msg::YesNo: buttons = {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}}; break;
    case Msg::RetryCancel: buttons = {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, Msg::OK}}; break;
    }
    for (const Button &b : buttons)
        box.addButton(b.qt);
    const std::size_t def = std::size_t((style & 0x300) >> 8);
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    const int clicked = box.exec();
    for (const Button &b : buttons)
        if (b.qt == clicked)
            return b.answer;
    return defaultAnswer(style);
}

} // namespace vantor
