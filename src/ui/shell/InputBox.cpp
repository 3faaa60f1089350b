#include "ui/shell/InputBox.h"

#include "ui/shell/MainWindowServices.h"

#include <QInputDialog>
#include <QStringList>
#include <deque>

namespace vantor {

namespace {
std::deque<std::optional<QString>> &answers()
{
    static std::deque<std::optional<QString>> queue;
    return queue;
}
QStringList &requests()
{
    static QStringList list;
    return list;
}
} // namespace

std::optional<QString> InputBox(QWidget *owner, const QString &prompt, const QString &title,
                                const QString &defaultText)
{
    if (!answers().empty()) {
        requests() << title + QLatin1Char('|') + prompt + QLatin1Char('|') + defaultText;
        std::optional<QString> answer = answers().front();
        answers().pop_front();
        return answer;
    }
    ModalScope modal;
    bool ok = false;
    const QString text = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void queueInputBoxAnswer(std::optional<QString> answer) { answers().push_back(std::move(answer)); }

QStringList takeInputBoxRequests()
{
    QStringList list = requests();
    requests().clear();
    return list;
}

} // namespace vantor
