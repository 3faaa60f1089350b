/*
 * Lets the user pick a command by category, press a key combination and assign it to that command
 * or clear it. Selection drives everything: chosen() turns the category and row into a record of
 * the tables, and showChosen() refreshes the label and buttons from it. Assigning and clearing
 * change the record in memory at once, while the shortcut file is written when OK is pressed. From
 * showing until done() the dialog switches the program's hot keys off, so pressed combinations can
 * reach the capture box.
 */
#include "ui/options/frmShortCutEdit.h"

#include "platform/MessageSink.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/options/ShortCutCaptureBox.h"
#include "ui/options/ShortCutTables.h"
#include "ui/options/mdlHotKey.h"
#include "ui/options/mdlShortCutMenu.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int CategoryDropItems = 9;
constexpr int LabelPoints = 9;
constexpr int ListHeight = 200;

// Does nothing when there is no main window, so the dialog also works without one.
void setHotKeys(bool on)
{
    if (MainWindowServices *main = mainWindow())
        main->setBlHotKeyEnable(on);
}

// The user copy exists after OK even when no command keeps a shortcut, so
// the default copy is not read again.
bool ensureUserCopy()
{
    const QString path = ShortCutUserPath();
    if (QFileInfo(path).isFile())
        return true;
    // Opening a file does not create its folder, so the path is made first. A failure here needs
    // no test of its own, since the open below then fails too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // WriteOnly creates the file empty, and it closes when the object goes out of scope. An
    // existing file is not truncated, because the check above has already returned.
    return file.open(QIODevice::WriteOnly);
}
} // namespace

frmShortCutEdit::frmShortCutEdit(ShortCutTables &tables, QWidget *owner)
    : ModalDialog(owner), m_tables(tables), m_category(new QComboBox(this)), m_commands(new QListWidget(this)),
      m_now(new QLabel(this)), m_capture(new ShortCutCaptureBox(this)),
      m_set(new QPushButton(QStringLiteral("割当"), this)), m_reset(new QPushButton(QStringLiteral("解除"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)), m_cancelButton(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("frmShortCutEdit"));
    setWindowTitle(QStringLiteral("ショートカット編集"));
    m_category->setObjectName(QStringLiteral("cboCategory"));
    m_commands->setObjectName(QStringLiteral("lstCommand"));
    m_commands->setMinimumHeight(ListHeight);
    m_now->setObjectName(QStringLiteral("lblNowShortCut"));
    QFont bold(QStringLiteral("ＭＳ Ｐゴシック"), LabelPoints);
    bold.setBold(true);
    m_now->setFont(bold);
    m_set->setObjectName(QStringLiteral("cmdSet"));
    m_reset->setObjectName(QStringLiteral("cmdReset"));
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    // Enter and Esc belong to the capture box while it has the focus.
    m_ok->setAutoDefault(false);
    m_set->setAutoDefault(false);
    m_reset->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    auto *hint = new QLabel(QStringLiteral("↑フォーカス後、任意のキーを押下して下さい。"), this);
    hint->setObjectName(QStringLiteral("lblSetsumei"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("カテゴリ："), this), 0, 0);
    grid->addWidget(m_category, 0, 1, 1, 2);
    grid->addWidget(m_commands, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("現在の割り当て："), this), 2, 0);
    grid->addWidget(m_now, 2, 1, 1, 2);
    grid->addWidget(m_capture, 3, 0, 1, 2);
    grid->addWidget(m_set, 3, 2);
    grid->addWidget(hint, 4, 0, 1, 2);
    grid->addWidget(m_reset, 4, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(okCancelRow(m_ok, m_cancelButton));

    SetComboDropHeight(m_category, CategoryDropItems);
    // Items are added in group order, so the combo's index is the group number that chosen() and
    // onCategory() pass to the tables.
    for (int g = 0; g < ShortCutTables::GroupCount; ++g)
        m_category->addItem(ShortCutTables::CategoryText(g));

    connect(m_category, &QComboBox::currentIndexChanged, this,
            [this](int g) { guarded(QStringLiteral("Sub cboCategory_Click()"), [this, g] { onCategory(g); }); });
    connect(m_commands, &QListWidget::currentRowChanged, this,
            [this] { guarded(QStringLiteral("Sub lstCommand_Click()"), [this] { showChosen(); }); });
    // Nothing to assign until a key is captured.
    connect(m_capture, &ShortCutCaptureBox::captureChanged, this,
            [this] { m_set->setEnabled(m_capture->KeyCode() != 0 && chosen()); });
    // The button is disabled when there is nothing to assign, yet assign() tests the same
    // conditions again itself.
    connect(m_set, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdSet_Click()"), [this] { assign(); }); });
    connect(m_reset, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdReset_Click()"), [this] { removeShortCut(); }); });
    // OK is not tied to accept() directly: writeAll() decides whether the dialog may close.
    connect(m_ok, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdOK_Click()"), [this] { writeAll(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });

    m_set->setEnabled(false);
    m_category->setCurrentIndex(0);
    // Adding the first item already made index 0 current, before the signal was connected, so the
    // line above changes nothing and emits nothing. Without this call the list would start empty.
    onCategory(0);
}

frmShortCutEdit::~frmShortCutEdit() = default;

// Looks the record up afresh on each call and returns a pointer into the table itself, so writing
// through it edits the table. It is null when no category or row is selected or the row lies past
// the table's end.
ShortCutRecord *frmShortCutEdit::chosen() const
{
    const int group = m_category->currentIndex();
    const int row = m_commands->currentRow();
    if (group < 0 || row < 0)
        return nullptr;
    auto &table = m_tables.table(group);
    return row < int(table.size()) ? &table[std::size_t(row)] : nullptr;
}

void frmShortCutEdit::onCategory(int group)
{
    // The combo reports -1 when it has no current item, which is no valid group.
    if (group < 0)
        return;
    // Clearing and reselecting would fire currentRowChanged on a half-filled list. The signals
    // stay blocked to the end of the method, hence the direct showChosen() below.
    const QSignalBlocker quiet(m_commands);
    m_commands->clear();
    for (const ShortCutRecord &record : m_tables.table(group))
        m_commands->addItem(ShortCutTables::ListText(record));
    // An empty category gets row -1, so chosen() returns null and both buttons go off.
    m_commands->setCurrentRow(m_commands->count() > 0 ? 0 : -1);
    showChosen();
}

void frmShortCutEdit::showChosen()
{
    const ShortCutRecord *record = chosen();
    m_now->setText(record ? EditorShortCutText(*record) : QString());
    // Clearing is offered for any selected command, with or without a shortcut; assigning also
    // needs a captured key, where code 0 means none.
    m_reset->setEnabled(record != nullptr);
    m_set->setEnabled(record && m_capture->KeyCode() != 0);
}

void frmShortCutEdit::assign()
{
    ShortCutRecord *record = chosen();
    if (!record || m_capture->KeyCode() == 0)
        return;
    // The combination is gathered in a scratch record, so the conflict test runs before the
    // command's own record is touched. On a conflict the message names the other command and
    // nothing changes.
    ShortCutRecord keys;
    keys.Shift = m_capture->Shift();
    keys.Ctrl = m_capture->Ctrl();
    keys.Alt = m_capture->Alt();
    keys.VKey = m_capture->KeyCode();
    if (const ShortCutRecord *other = m_tables.conflict(keys)) {
        MsgBox(QStringLiteral("このショートカットは既に使用されています。\r\n\r\n「%1」").arg(ShortCutTables::ListText(*other)),
               Msg::Exclamation);
        return;
    }
    // Copied field by field, because assigning the whole scratch record would also overwrite
    // whatever else the command's record holds.
    record->Shift = keys.Shift;
    record->Ctrl = keys.Ctrl;
    record->Alt = keys.Alt;
    record->VKey = keys.VKey;
    // Both ids go back to 0, as in removeShortCut(), so neither carries over from the former
    // combination.
    record->HotKeyID = 0;
    record->CommandID = 0;
    showChosen();
}

void frmShortCutEdit::removeShortCut()
{
    ShortCutRecord *record = chosen();
    if (!record)
        return;
    record->Shift = record->Ctrl = record->Alt = false;
    // Key code 0 stands for no shortcut, the same value the capture box gives before a key is
    // pressed.
    record->VKey = 0;
    record->HotKeyID = 0;
    record->CommandID = 0;
    showChosen();
}

void frmShortCutEdit::writeAll()
{
    bool written = ensureUserCopy();
    // The flag in the condition is needed because the break below leaves just the inner loop.
    // Commands without a shortcut are written as well, with key code 0.
    for (int g = 0; written && g < ShortCutTables::GroupCount; ++g)
        for (const ShortCutRecord &record : m_tables.table(g))
            if (!WriteShortCutKey(ShortCutTables::SectionName(record, g), record.Shift, record.Ctrl, record.Alt,
                                  record.VKey)) {
                written = false;
                break;
            }
    if (!written) {
        // The editor stays open, so the assignments are not lost unseen.
        MsgBox(QStringLiteral("ショートカットファイルに書き込めませんでした。\r\n%1").arg(ShortCutUserPath()), Msg::Exclamation);
        // Sections written before the failure stay in the file; pressing OK again starts over from
        // the first group and writes them anew.
        return;
    }
    accept();
}

void frmShortCutEdit::changeEvent(QEvent *event)
{
    // This event arrives on losing activation as well as on gaining it, so isActiveWindow() picks
    // out the gain. Hot keys go off again on each return to the dialog, even if they were turned
    // on in between.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setHotKeys(false);
    ModalDialog::changeEvent(event);
}

void frmShortCutEdit::showEvent(QShowEvent *event)
{
    // Covers the time from showing the dialog until its first activation.
    setHotKeys(false);
    ModalDialog::showEvent(event);
}

void frmShortCutEdit::done(int result)
{
    // QDialog's accept() and reject() both end in done(), so one line here restores the hot keys
    // whether the user confirmed or cancelled.
    setHotKeys(true);
    ModalDialog::done(result);
}

} // namespace vantor
