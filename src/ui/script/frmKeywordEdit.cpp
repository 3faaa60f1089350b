#include "ui/script/frmKeywordEdit.h"
#include "platform/RegularFile.h"

#include "foundation/ColorText.h"
#include "foundation/SettingKeys.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/script/CompletionText.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/InputBox.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {

const QString ColorFile = QStringLiteral("color.txt");
QString wordFile(int group) { return QStringLiteral("keyword%1.txt").arg(group); }
QColor rgbColor(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString prompt(const QString &title, const QString &message, const QString &initial, bool &ok)
{
    const std::optional<QString> answer = InputBox(nullptr, message, title, initial);
    ok = answer.has_value();
    return answer.value_or(QString());
}

} // namespace

frmKeywordEdit::frmKeywordEdit(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmKeywordEdit"));
    setWindowTitle(QStringLiteral("キーワード編集"));
    m_cboKeywordName = new QComboBox(this);
    m_cboKeywordName->setObjectName(QStringLiteral("cboKeywordName"));
    m_cmdEditName = new QPushButton(QStringLiteral("名称変更(&N)"), this);
    m_cmdEditName->setObjectName(QStringLiteral("cmdEditName"));

    auto *words = new QGroupBox(QStringLiteral("キ－ワード"), this);
    words->setObjectName(QStringLiteral("picFraKeyword"));
    m_lstKeyword = new QListWidget(words);
    m_lstKeyword->setObjectName(QStringLiteral("lstKeyword"));
    m_cmdAdd = new QPushButton(QStringLiteral("追加(&A)"), words);
    m_cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    m_cmdEdit = new QPushButton(QStringLiteral("編集(&E)"), words);
    m_cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    m_cmdDelete = new QPushButton(QStringLiteral("削除(&D)"), words);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    auto *wordButtons = new QVBoxLayout;
    wordButtons->addWidget(m_cmdAdd);
    wordButtons->addWidget(m_cmdEdit);
    wordButtons->addWidget(m_cmdDelete);
    wordButtons->addStretch(1);
    auto *wordsLayout = new QHBoxLayout(words);
    wordsLayout->addWidget(m_lstKeyword, 1);
    wordsLayout->addLayout(wordButtons);

    auto *colour = new QGroupBox(this);
    colour->setObjectName(QStringLiteral("picFraColor"));
    auto *lblName = new QLabel(QStringLiteral("文字色："), colour);
    lblName->setObjectName(QStringLiteral("lblName"));
    m_lblColor = new QLabel(colour);
    m_lblColor->setObjectName(QStringLiteral("lblColor"));
    m_lblColor->setFixedSize(40, 20);
    m_lblColor->setFrameShape(QFrame::Box);
    m_lblColor->setAutoFillBackground(true);
    m_lblColor->setCursor(Qt::PointingHandCursor);
    m_lblColor->installEventFilter(this);
    m_lblColorCode = new QLabel(colour);
    m_lblColorCode->setObjectName(QStringLiteral("lblColorCode"));
    m_lblColorCode->setMinimumWidth(64);
    m_picColorPrev = new QLabel(colour);
    m_picColorPrev->setObjectName(QStringLiteral("picColorPrev"));
    m_picColorPrev->setFixedHeight(28);
    m_picColorPrev->setMinimumWidth(120);
    m_picColorPrev->setFrameShape(QFrame::StyledPanel);
    auto *colourLayout = new QHBoxLayout(colour);
    colourLayout->addWidget(lblName);
    colourLayout->addWidget(m_lblColor);
    colourLayout->addWidget(m_lblColorCode);
    colourLayout->addWidget(m_picColorPrev, 1);

    m_ok = newOkButton();
    m_cancelButton = newCancelButton();
    m_cancelButton->setText(QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_cboKeywordName, 1);
    top->addWidget(m_cmdEditName);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(words, 1);
    layout->addWidget(colour);
    layout->addLayout(okCancelRow(m_ok, m_cancelButton));
    resize(380, 400);

    const auto on = [this](QPushButton *b, const char *heading, void (frmKeywordEdit::*method)()) {
        connect(b, &QPushButton::clicked, this, [this, heading, method] { guarded(QString::fromLatin1(heading), [&] { (this->*method)(); }); });
    };
    on(m_cmdAdd, "Sub cmdAdd_Click()", &frmKeywordEdit::Add);
    on(m_cmdEdit, "Sub cmdEdit_Click()", &frmKeywordEdit::Edit);
    on(m_cmdDelete, "Sub cmdDelete_Click()", &frmKeywordEdit::Delete);
    on(m_cmdEditName, "Sub cmdEditName_Click()", &frmKeywordEdit::Rename);
    on(m_ok, "Sub cmdOK_Click()", &frmKeywordEdit::onOK);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_lstKeyword, &QListWidget::itemSelectionChanged, this, [this] { updateWordButtons(); });
    connect(m_lstKeyword, &QListWidget::itemDoubleClicked, this,
            [this] { guarded(QStringLiteral("Sub lstKeyword_DblClick()"), [this] { Edit(); }); });

    loadFiles();
    connect(m_cboKeywordName, &QComboBox::currentIndexChanged, this,
            [this](int index) { guarded(QStringLiteral("Sub cboKeywordName_Click()"), [&] { groupChanged(index); }); });
    m_cboKeywordName->setCurrentIndex(0);
    groupChanged(0);
}

void frmKeywordEdit::loadFiles()
{
    m_colors.fill(0);
    const QString colorPath = KeywordFilePath(ColorFile);
    const FileBytes file = readRegularFile(colorPath, kMaxOwnTextFileBytes);
    if (file.ok()) {
        const QStringList lines = codepage::fromAnsi(file.bytes).split(QStringLiteral("\r\n"));
        for (int i = 0; i < GroupCount && i < lines.size(); ++i) {
            QString code = lines[i];
            code.replace(QLatin1Char('#'), QString());
            bool ok = false;
            const qint32 value = qint32(code.toUInt(&ok, 16));
            m_colors[std::size_t(i)] = ok ? SwapRedBlue(value) & 0xFFFFFF : 0;
        }
    }
    m_cboKeywordName->addItems({QStringLiteral("コメント"), QStringLiteral("数値"), QStringLiteral("文字列")});
    for (int n = 1; n <= 5; ++n) {
        QString name = LoadKeywordFile(wordFile(n), m_words[std::size_t(n - 1)]);
        if (name.isEmpty())
            name = QStringLiteral("キーワード%1").arg(n);
        m_cboKeywordName->addItem(name);
    }
}

void frmKeywordEdit::groupChanged(int index)
{
    if (index == m_shown || index < 0)
        return;
    if (m_shown >= FirstKeywordGroup)
        StoreKeywordList();
    m_shown = index;
    const bool words = index >= FirstKeywordGroup;
    if (words) {
        FillKeywordList(m_words[std::size_t(index - FirstKeywordGroup)]);
    } else {
        m_lstKeyword->clear();
    }
    m_cmdEditName->setEnabled(words);
    m_cmdAdd->setEnabled(words);
    m_lstKeyword->setEnabled(words);
    showColor();
    m_lstKeyword->clearSelection();
    m_cmdEdit->setEnabled(false);
    m_cmdDelete->setEnabled(false);
}

void frmKeywordEdit::FillKeywordList(const KeywordList &words)
{
    m_lstKeyword->clear();
    for (const QString &word : words.words())
        insertWord(word);
}

void frmKeywordEdit::StoreKeywordList()
{
    KeywordList &words = m_words[std::size_t(m_shown - FirstKeywordGroup)];
    words.clear();
    for (int i = 0; i < m_lstKeyword->count(); ++i)
        words.add(m_lstKeyword->item(i)->text());
}

int frmKeywordEdit::insertWord(const QString &word)
{
    int at = 0;
    while (at < m_lstKeyword->count() && !CompletionText::lessThan(word, m_lstKeyword->item(at)->text()))
        ++at;
    m_lstKeyword->insertItem(at, word);
    return at;
}

bool frmKeywordEdit::FindKeyword(const QString &word, int index)
{
    for (int i = 0; i < m_lstKeyword->count(); ++i) {
        const QString item = m_lstKeyword->item(i)->text();
        if (QString::compare(item, word, Qt::CaseInsensitive) != 0)
            continue;
        if (item == word)
            return true;
        if (index == -1) {
            // The new capitalisation replaces the old one.
            delete m_lstKeyword->takeItem(i);
            return false;
        }
        return i != index;
    }
    return false;
}

void frmKeywordEdit::Add()
{
    bool ok = false;
    QString word = prompt(QStringLiteral("キーワード追加"), QStringLiteral("キーワードを入力して下さい。"), QString(), ok);
    if (!ok || word.isEmpty())
        return;
    word = word.trimmed();
    if (word.isEmpty() || FindKeyword(word, -1))
        return;
    m_lstKeyword->setCurrentRow(insertWord(word));
}

void frmKeywordEdit::Edit()
{
    const int row = m_lstKeyword->currentRow();
    if (row < 0 || !m_lstKeyword->currentItem()->isSelected())
        return;
    bool ok = false;
    QString word = prompt(QStringLiteral("キーワード編集"), QStringLiteral("キーワードを入力して下さい。"),
                          m_lstKeyword->item(row)->text(), ok);
    if (!ok || word.isEmpty())
        return;
    word = word.trimmed();
    if (word.isEmpty() || FindKeyword(word, row))
        return;
    delete m_lstKeyword->takeItem(row);
    insertWord(word);
    m_lstKeyword->setCurrentRow(std::min(row, m_lstKeyword->count() - 1));
}

void frmKeywordEdit::Delete()
{
    const int row = m_lstKeyword->currentRow();
    if (row < 0 || !m_lstKeyword->currentItem()->isSelected())
        return;
    delete m_lstKeyword->takeItem(row);
    if (m_lstKeyword->count() > 0)
        m_lstKeyword->setCurrentRow(std::min(row, m_lstKeyword->count() - 1));
    updateWordButtons();
}

void frmKeywordEdit::Rename()
{
    const int index = m_cboKeywordName->currentIndex();
    if (index < FirstKeywordGroup)
        return;
    bool ok = false;
    const QString name = prompt(QStringLiteral("名称変更"), QStringLiteral("名称を入力して下さい。"), m_cboKeywordName->currentText(), ok);
    if (!ok)
        return;
    const QSignalBlocker quiet(m_cboKeywordName);
    m_cboKeywordName->setItemText(index, name);
    DrawColorSample(m_colors[std::size_t(index)]);
}

void frmKeywordEdit::PickColor()
{
    if (m_shown < 0)
        return;
    frmColorEdit picker(this);
    picker.setEditColor(m_colors[std::size_t(m_shown)]);
    runModal(picker);
    if (picker.blCancel())
        return;
    m_colors[std::size_t(m_shown)] = picker.EditColor() & 0xFFFFFF;
    showColor();
}

void frmKeywordEdit::showColor()
{
    const qint32 c = m_colors[std::size_t(m_shown)];
    QPalette p = m_lblColor->palette();
    p.setColor(QPalette::Window, rgbColor(c));
    m_lblColor->setPalette(p);
    m_lblColorCode->setText(ColorToHtml(c));
    DrawColorSample(c);
}

void frmKeywordEdit::DrawColorSample(qint32 color)
{
    const QSize size = m_picColorPrev->contentsRect().size().expandedTo(QSize(1, 1));
    QPixmap sample(size);
    sample.fill(rgbColor(GetEditorBackColor() & 0xFFFFFF));
    QPainter painter(&sample);
    painter.setFont(m_picColorPrev->font());
    painter.setPen(rgbColor(color));
    const QFontMetrics metrics(painter.font());
    const int top = (size.height() - metrics.boundingRect(QLatin1Char('A')).height()) / 2;
    painter.drawText(2, top + metrics.ascent(), m_cboKeywordName->currentText());
    painter.end();
    m_picColorPrev->setPixmap(sample);
}

void frmKeywordEdit::updateWordButtons()
{
    const bool selected = m_lstKeyword->currentItem() && m_lstKeyword->currentItem()->isSelected();
    m_cmdEdit->setEnabled(selected);
    m_cmdDelete->setEnabled(selected);
}

bool frmKeywordEdit::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_lblColor && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        guarded(QStringLiteral("Sub lblColor_Click()"), [this] { PickColor(); });
        return true;
    }
    return ModalDialog::eventFilter(watched, e);
}

void frmKeywordEdit::onOK()
{
    if (m_shown >= FirstKeywordGroup)
        StoreKeywordList();
    QStringList failed;
    for (int n = 1; n <= 5; ++n) {
        const QByteArray bytes =
            KeywordFileBytes(m_cboKeywordName->itemText(n + FirstKeywordGroup - 1), m_words[std::size_t(n - 1)].words());
        if (!WriteKeywordFolderFile(wordFile(n), bytes))
            failed << KeywordUserFilePath(wordFile(n));
    }
    if (!WriteKeywordFolderFile(ColorFile, ColorFileBytes(m_colors)))
        failed << KeywordUserFilePath(ColorFile);
    if (!failed.isEmpty()) {
        // The edits stay in the dialog, so that nothing typed is lost.
        MsgBox(failed.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n書き込みできません。"), Msg::Critical,
               QStringLiteral("書き込みエラー"));
        return;
    }
    if (frmScriptEditor *editor = frmScriptEditor::loaded()) {
        editor->ReflashKeyword();
        editor->ReflashRTF(QString(), 10);
    }
    accept();
}

} // namespace vantor
