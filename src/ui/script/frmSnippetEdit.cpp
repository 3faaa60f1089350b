#include "ui/script/frmSnippetEdit.h"

#include "foundation/LineEnds.h"
#include "platform/MessageSink.h"
#include "ui/script/CompletionText.h"
#include "ui/shell/HandlerErrors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {

QString toBox(QString text)
{
    return LfLineEnds(text);
}

QString toFile(QString text)
{
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

bool askOverwrite()
{
    return MsgBox(QStringLiteral("同じショートカットが既に存在します。\r\n上書きしますか？"), Msg::YesNo | Msg::Exclamation,
                  QStringLiteral("ショートカットの重複")) == Msg::Yes;
}

} // namespace

frmSnippetEdit::frmSnippetEdit(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmSnippetEdit"));
    setWindowTitle(QStringLiteral("コードスニペット編集"));
    auto *listLabel = new QLabel(QStringLiteral("ショートカット一覧(&L)"), this);
    listLabel->setObjectName(QStringLiteral("lblName0"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstShortCut"));
    listLabel->setBuddy(m_list);
    auto *nameLabel = new QLabel(QStringLiteral("ショートカット(&S)："), this);
    nameLabel->setObjectName(QStringLiteral("lblName1"));
    m_txtShortCut = new QLineEdit(this);
    m_txtShortCut->setObjectName(QStringLiteral("txtShortCut"));
    nameLabel->setBuddy(m_txtShortCut);
    m_txtEdit = new QPlainTextEdit(this);
    m_txtEdit->setObjectName(QStringLiteral("txtEdit"));
    // The tab key types a tab into the snippet text, never moves on.
    m_txtEdit->setTabChangesFocus(false);
    m_txtEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtEdit->setTabStopDistance(QFontMetricsF(m_txtEdit->font()).averageCharWidth() * 4);

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_cmdEdit = button("picCmdEdit", QStringLiteral("編集"));
    m_cmdInsShortCut = button("picCmdInsShortCut", QStringLiteral("新規挿入"));
    m_cmdWrite = button("picCmdWrite", QStringLiteral("上書き"));
    m_cmdDelete = button("picCmdDelete", QStringLiteral("×"));
    m_cmdDelete->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    m_cancelButton->setText(QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    auto *left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_txtShortCut, 1);
    auto *editButtons = new QHBoxLayout;
    editButtons->addWidget(m_cmdEdit);
    editButtons->addWidget(m_cmdInsShortCut);
    editButtons->addWidget(m_cmdWrite);
    editButtons->addStretch(1);
    editButtons->addWidget(m_cmdDelete);
    auto *right = new QVBoxLayout;
    right->addLayout(nameRow);
    right->addWidget(m_txtEdit, 1);
    right->addLayout(editButtons);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(okCancelRow(m_ok, m_cancelButton));
    setMinimumSize(420, 260);
    resize(560, 360);

    const auto on = [this](QPushButton *b, const char *heading, void (frmSnippetEdit::*method)()) {
        connect(b, &QPushButton::clicked, this,
                [this, heading, method] { guarded(QString::fromLatin1(heading), [&] { (this->*method)(); }); });
    };
    on(m_cmdEdit, "Sub m_CmdEdit_Click()", &frmSnippetEdit::EditToggle);
    on(m_cmdInsShortCut, "Sub m_CmdInsShortCut_Click()", &frmSnippetEdit::InsertSnippet);
    on(m_cmdWrite, "Sub m_CmdWrite_Click()", &frmSnippetEdit::OverwriteSnippet);
    on(m_cmdDelete, "Sub m_CmdDelete_Click()", &frmSnippetEdit::DeleteSnippet);
    on(m_ok, "Sub cmdOK_Click()", &frmSnippetEdit::onOK);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { guarded(QStringLiteral("Sub lstShortCut_Click()"), [this] { listSelected(); }); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        guarded(QStringLiteral("Sub lstShortCut_DblClick()"), [this] {
            if (!editing())
                EditToggle();
        });
    });
    m_list->installEventFilter(this);

    // Browsing first: the boxes closed, insert and overwrite off.
    m_txtShortCut->setEnabled(false);
    m_txtEdit->setEnabled(false);
    m_cmdInsShortCut->setEnabled(false);
    m_cmdWrite->setEnabled(false);
    UpdateEditButtons();

    m_list->addItem(NewSnippetEntry);
    LoadSnippetFile(m_snippets);
    for (const Snippet &s : m_snippets.items())
        addToList(s.name);
    m_list->setCurrentRow(0);
    m_listSwitch = true;
    setBlCancel(false);
}

bool frmSnippetEdit::editing() const { return m_txtEdit->isEnabled(); }

void frmSnippetEdit::UpdateEditButtons()
{
    const bool on = editing();
    m_cmdEdit->setText(on ? QStringLiteral("ｷｬﾝｾﾙ") : QStringLiteral("編集"));
    for (QWidget *box : {static_cast<QWidget *>(m_txtShortCut), static_cast<QWidget *>(m_txtEdit)}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
        box->setPalette(p);
    }
}

int frmSnippetEdit::selectedSnippet() const
{
    const int row = m_list->currentRow();
    return row >= 1 ? m_snippets.find(m_list->item(row)->text()) : -1;
}

QString frmSnippetEdit::boxText() const { return toFile(m_txtEdit->toPlainText()); }

void frmSnippetEdit::addToList(const QString &name)
{
    int at = 1;
    while (at < m_list->count() && !CompletionText::lessThan(name, m_list->item(at)->text()))
        ++at;
    m_list->insertItem(at, name);
}

void frmSnippetEdit::removeFromList(const QString &name)
{
    for (int i = 1; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == name) {
            delete m_list->takeItem(i);
            return;
        }
}

void frmSnippetEdit::selectByName(const QString &name)
{
    for (int i = 1; i < m_list->count(); ++i)
        if (QString::compare(m_list->item(i)->text(), name, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentRow(i);
            return;
        }
}

void frmSnippetEdit::listSelected()
{
    if (m_listSwitch)
        reloadBoxes();
}

void frmSnippetEdit::reloadBoxes()
{
    const int at = selectedSnippet();
    if (at < 0) {
        m_txtShortCut->clear();
        m_txtEdit->clear();
        return;
    }
    const Snippet &s = m_snippets.items()[std::size_t(at)];
    m_txtShortCut->setText(s.name);
    m_txtEdit->setPlainText(toBox(s.text));
}

void frmSnippetEdit::EditToggle()
{
    const bool on = !editing();
    m_txtEdit->setEnabled(on);
    m_txtShortCut->setEnabled(on);
    UpdateEditButtons();
    reloadBoxes();
    m_list->setEnabled(!on);
    m_ok->setEnabled(!on);
    m_cancelButton->setEnabled(!on);
    m_cmdDelete->setEnabled(!on);
    m_cmdInsShortCut->setEnabled(on);
    m_cmdWrite->setEnabled(on);
    if (on)
        m_txtShortCut->setFocus();
}

bool frmSnippetEdit::CheckShortCutDefined()
{
    if (!m_txtShortCut->text().isEmpty())
        return true;
    MsgBox(QStringLiteral("ショートカットが未定義です。\r\n登録できません。"), Msg::Exclamation, QStringLiteral("ショートカット未定義"));
    return false;
}

void frmSnippetEdit::InsertSnippet()
{
    if (!CheckShortCutDefined())
        return;
    m_listSwitch = false;
    const QString name = m_txtShortCut->text().trimmed();
    const int found = m_snippets.find(name);
    const int row = m_list->currentRow();
    bool go = true;
    if (found < 0) {
        m_snippets.add(name, boxText());
        addToList(name);
        selectByName(name);
    } else if (row >= 1 && m_list->item(row)->text() == name) {
        m_snippets.items()[std::size_t(found)].text = boxText();
    } else if (askOverwrite()) {
        m_snippets.items()[std::size_t(found)].text = boxText();
        selectByName(name);
    } else {
        go = false;
    }
    m_listSwitch = true;
    if (go)
        EditToggle();
}

void frmSnippetEdit::OverwriteSnippet()
{
    if (!CheckShortCutDefined())
        return;
    m_listSwitch = false;
    const QString name = m_txtShortCut->text().trimmed();
    const int selected = selectedSnippet();
    bool go = true;
    if (selected >= 0 && m_snippets.items()[std::size_t(selected)].name == name) {
        m_snippets.items()[std::size_t(selected)].text = boxText();
    } else {
        const int found = m_snippets.find(name);
        if (found < 0) {
            if (selected >= 0) {
                removeFromList(m_snippets.items()[std::size_t(selected)].name);
                m_snippets.remove(selected);
            }
            m_snippets.add(name, boxText());
            addToList(name);
            selectByName(name);
        } else if (found == selected) {
            // Only the letter case of the selected snippet's name changed:
            // it is renamed where it stands and keeps its place in the file.
            Snippet &s = m_snippets.items()[std::size_t(selected)];
            removeFromList(s.name);
            s.name = name;
            s.text = boxText();
            addToList(name);
            selectByName(name);
        } else if (askOverwrite()) {
            const QString kept = m_snippets.items()[std::size_t(found)].name;
            if (selected >= 0) {
                removeFromList(m_snippets.items()[std::size_t(selected)].name);
                m_snippets.remove(selected);
            }
            m_snippets.items()[std::size_t(m_snippets.find(kept))].text = boxText();
            selectByName(kept);
        } else {
            go = false;
        }
    }
    m_listSwitch = true;
    if (go)
        EditToggle();
}

void frmSnippetEdit::DeleteSnippet()
{
    const int row = m_list->currentRow();
    const int at = selectedSnippet();
    if (at < 0)
        return;
    m_listSwitch = false;
    m_snippets.remove(at);
    delete m_list->takeItem(row);
    m_listSwitch = true;
    m_list->setCurrentRow(row < m_list->count() ? row : 0);
    reloadBoxes();
}

bool frmSnippetEdit::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_list && e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() == Qt::Key_Delete) {
            // Held down, the key deletes one snippet, not one per repeat.
            if (!key->isAutoRepeat())
                guarded(QStringLiteral("Sub lstShortCut_KeyDown()"), [this] { DeleteSnippet(); });
            return true;
        }
    }
    return ModalDialog::eventFilter(watched, e);
}

void frmSnippetEdit::onOK()
{
    if (editing())
        return;
    std::vector<Snippet> rows;
    for (int i = 1; i < m_list->count(); ++i) {
        const int at = m_snippets.find(m_list->item(i)->text());
        if (at >= 0)
            rows.push_back(m_snippets.items()[std::size_t(at)]);
    }
    const QString path = SnippetUserFilePath();
    if (!SaveSnippetFile(rows, path)) {
        // Nothing typed is lost: the dialog stays open.
        MsgBox(path + QStringLiteral("\r\n書き込みできません。"), Msg::Critical, QStringLiteral("書き込みエラー"));
        return;
    }
    accept();
}

} // namespace vantor
