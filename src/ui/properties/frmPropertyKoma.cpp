/*
 * Edits an ordered sequence of library symbols together with its name, ID and frames per step. The
 * left list holds the sequence, the right one the library symbols on offer, and rows in both carry
 * a library position in Qt::UserRole that store() turns back into symbols. The sequence list ends
 * with a blank row, the insertion place after the last picture, so the code that removes, moves or
 * stores rows must leave it out. List edits stay in the widgets until store() builds a new
 * collection from them. With several symbols, just the name and the frames per step are written.
 */
#include "ui/properties/frmPropertyKoma.h"

#include "foundation/VBConvert.h"
#include "model/library/clsPropertyKoma.h"
#include "platform/MessageSink.h"
#include "ui/properties/SymbolListText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int MaxFrames = 32767;
constexpr int ListWidth = 260;

QPushButton *arrowButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in a text box could press an arrow
    // instead of the dialog's own default button.
    button->setAutoDefault(false);
    button->setFixedWidth(40);
    return button;
}
} // namespace

frmPropertyKoma::frmPropertyKoma(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("コマ動画のプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyKoma"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtKomaName"));
    m_id = newIDBox();
    m_id->setMaximumWidth(64);
    m_frames = newNumBox(QStringLiteral("txtFrames"), 0, 1, MaxFrames);
    m_frames->setMaximumWidth(64);
    m_komas = new QListWidget(this);
    m_komas->setObjectName(QStringLiteral("lstKomas"));
    m_symbolList = new QListWidget(this);
    m_symbolList->setObjectName(QStringLiteral("lstSymbol"));
    // Extended selection lets insert, remove and the two moves work on several rows at once.
    for (QListWidget *list : {m_komas, m_symbolList}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumSize(ListWidth, 220);
        UseSymbolListFont(list);
    }
    m_insert = arrowButton(QStringLiteral("←"), QStringLiteral("cmdInsert"), this);
    m_remove = arrowButton(QStringLiteral("→"), QStringLiteral("cmdRemove"), this);
    m_up = arrowButton(QStringLiteral("↑"), QStringLiteral("cmdUp"), this);
    m_down = arrowButton(QStringLiteral("↓"), QStringLiteral("cmdDown"), this);
    // The place after the last picture.
    m_komas->addItem(QString());

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("コマ動画名："), this), 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("ID："), this), 0, 2);
    top->addWidget(m_id, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("１コマのフレーム数："), this), 1, 0);
    top->addWidget(m_frames, 1, 1, Qt::AlignLeft);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_insert, m_remove, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("表示シンボルリスト："), this), 0, 0);
    lists->addWidget(m_komas, 1, 0);
    lists->addLayout(buttons, 1, 1);
    lists->addWidget(m_symbolList, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists);
    layout->addLayout(buttonRow());

    connect(m_insert, &QPushButton::clicked, this, [this] { insertSelected(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(m_up, &QPushButton::clicked, this, [this] { moveUp(); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveDown(); });
}

// Rebuilds the right-hand list from the library. Without a library it is left empty.
void frmPropertyKoma::fillFromLibrary()
{
    m_symbolList->clear();
    if (!m_colSymbol)
        return;
    // The library counts from 1. The position i is kept in the row, because skipped symbols make
    // row numbers and library positions drift apart: if symbol 1 is unusable, row 0 stands for
    // position 2.
    for (int i = 1; i <= m_colSymbol->Count(); ++i) {
        const SymbolPtr symbol = AsSymbolData(m_colSymbol->Item(i));
        if (!symbol || !SymbolTypeCode::CanBeKomaFrame(symbol->eTypeEx()))
            continue;
        auto *item = new QListWidgetItem(SymbolListTextEx(*symbol), m_symbolList);
        item->setData(Qt::UserRole, i);
    }
}

// Index() has to be the same 1-based position that fillFromLibrary() stores, since store() looks
// up both kinds of row in the same way. The list owns the item once it is inserted.
void frmPropertyKoma::addKomaEntry(const clsSymbolData &symbol, int row)
{
    auto *item = new QListWidgetItem(SymbolListTextEx(symbol));
    item->setData(Qt::UserRole, symbol.Index());
    m_komas->insertItem(row, item);
}

// Loads one symbol into the boxes. The ID is shown before the property check, so it appears even
// if the symbol holds no frame sequence.
void frmPropertyKoma::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    const auto koma = m_symbol->PropertyAs<clsPropertyKoma>();
    if (!koma)
        return;
    m_name->setText(koma->KomaName());
    m_frames->setText(QString::number(koma->DispCount()));
    // This also drops the blank last row, which has to be added again after the pictures.
    m_komas->clear();
    int row = 0;
    // An entry that is no symbol is passed over without advancing row, so the pictures that remain
    // are numbered without a gap.
    for (const auto &picture : *koma->Komas())
        if (const SymbolPtr s = AsSymbolData(picture))
            addKomaEntry(*s, row++);
    m_komas->addItem(QString());
    m_komas->setCurrentRow(0);
    acceptShownNumbers();
}

// Shows what the symbols have in common. The first sequence sets the name and the count, and a
// later one that differs resets them to empty and 0. Counts of 2, 3, 3 give 0 at the second
// symbol, and 0 stays because 3 differs from it too.
void frmPropertyKoma::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    QString name;
    qint32 count = 0;
    bool first = true;
    for (const auto &symbol : symbols) {
        const auto koma = symbol->PropertyAs<clsPropertyKoma>();
        if (!koma)
            continue;
        if (first) {
            name = koma->KomaName();
            count = koma->DispCount();
            first = false;
        }
        if (koma->KomaName() != name)
            name.clear();
        if (koma->DispCount() != count)
            count = 0;
    }
    showCommonName(m_name, name);
    // 0 stands for differing counts and is shown as an empty box, which ApplyKomaProperty() takes
    // as "leave each symbol's own value".
    if (count != 0)
        m_frames->setText(QString::number(count));
    else
        m_frames->clear();
    m_id->clear();
    acceptShownNumbers();
    for (QWidget *w : std::initializer_list<QWidget *>{m_id, m_komas, m_insert, m_remove, m_up, m_down})
        w->setEnabled(false);
}

// Copies the selected library rows in front of the current sequence row. The library rows stay
// where they are, so one symbol can appear in a sequence many times.
void frmPropertyKoma::insertSelected()
{
    if (m_symbolList->count() == 0)
        return;
    // currentRow() is -1 when no row is current, and insertion then starts at the top. On the
    // blank row the copies land before it, so it stays last.
    int pos = qMax(0, m_komas->currentRow());
    for (int i = 0; i < m_symbolList->count(); ++i) {
        QListWidgetItem *source = m_symbolList->item(i);
        if (!source->isSelected())
            continue;
        auto *copy = new QListWidgetItem(source->text());
        copy->setData(Qt::UserRole, source->data(Qt::UserRole));
        // Advancing pos keeps the library order. With row 2 current and two symbols selected, they
        // become rows 2 and 3, and the old row 2, now row 4, is made current again.
        m_komas->insertItem(pos++, copy);
    }
    m_komas->setCurrentRow(pos);
}

void frmPropertyKoma::removeSelected()
{
    // Starting at count() - 2 spares the blank row. Going backwards keeps the rows still to be
    // tested at their numbers, and takeItem() hands over ownership, so the item must be deleted
    // here.
    for (int i = m_komas->count() - 2; i >= 0; --i)
        if (m_komas->item(i)->isSelected())
            delete m_komas->takeItem(i);
}

// Exchanges the contents of two rows while the items stay in place. The selection state travels
// too, so a moved symbol stays selected and the arrow can be pressed again.
void frmPropertyKoma::swapRows(int a, int b)
{
    QListWidgetItem *x = m_komas->item(a);
    QListWidgetItem *y = m_komas->item(b);
    const QString text = x->text();
    const QVariant data = x->data(Qt::UserRole);
    const bool selected = x->isSelected();
    x->setText(y->text());
    x->setData(Qt::UserRole, y->data(Qt::UserRole));
    x->setSelected(y->isSelected());
    y->setText(text);
    y->setData(Qt::UserRole, data);
    y->setSelected(selected);
}

// Moves each selected symbol up one row. Nothing moves if row 0 is selected, so a selection
// touching the top is not squeezed together.
void frmPropertyKoma::moveUp()
{
    const int lastSymbol = m_komas->count() - 2;
    if (lastSymbol < 0 || m_komas->item(0)->isSelected())
        return;
    // Ascending order keeps a block intact: with rows 2 and 3 selected, 2 goes to 1 first and then
    // 3 goes to 2.
    for (int i = 1; i <= lastSymbol; ++i)
        if (m_komas->item(i)->isSelected())
            swapRows(i, i - 1);
}

// Mirror of moveUp(). A selected blank row also refuses the move, since it has to stay last.
void frmPropertyKoma::moveDown()
{
    const int lastSymbol = m_komas->count() - 2;
    if (lastSymbol < 0 || m_komas->item(lastSymbol)->isSelected() || m_komas->item(lastSymbol + 1)->isSelected())
        return;
    // Descending order, so that each row moves into a place already vacated: with rows 1 and 2
    // selected, 2 goes to 3 and then 1 goes to 2.
    for (int i = lastSymbol - 1; i >= 0; --i)
        if (m_komas->item(i)->isSelected())
            swapRows(i, i + 1);
}

// Writes the fields that single and multiple editing share. An empty frames box leaves the
// symbol's own count alone.
void frmPropertyKoma::ApplyKomaProperty(clsSymbolData &symbol)
{
    const auto koma = symbol.PropertyAs<clsPropertyKoma>();
    if (!koma)
        return;
    if (writesName(m_name))
        koma->setKomaName(m_name->text());
    if (!m_frames->text().isEmpty())
        koma->setDispCount(vb::CLng(m_frames->text()));
}

bool frmPropertyKoma::store()
{
    if (isMultiSelection()) {
        // Every input converts before anything is written.
        if (!m_frames->text().isEmpty())
            vb::CLng(m_frames->text());
        for (const auto &symbol : m_symbols)
            ApplyKomaProperty(*symbol);
        return true;
    }
    // One row means that just the blank one is left, so the sequence is empty and the dialog
    // refuses it.
    if (m_komas->count() <= 1) {
        MsgBox(QStringLiteral("表示するシンボルが登録されていません。"), Msg::Exclamation,
               QStringLiteral("必須項目未設定"));
        return false;
    }
    // Check every input first, so that a refusal leaves the sequence whole.
    const qint32 id = vb::CLng(m_id->text());
    if (!m_frames->text().isEmpty())
        vb::CLng(m_frames->text());
    // The new sequence is collected completely before the symbol is touched, so the old one stays
    // in place while the library is being read.
    auto pictures = std::make_shared<SymbolCollection>();
    const SymbolCollection none;
    const SymbolCollection &library = m_colSymbol ? *m_colSymbol : none;
    // The bound leaves out the blank last row, which carries no library position.
    for (int i = 0; i < m_komas->count() - 1; ++i)
        pictures->Add(library.Item(m_komas->item(i)->data(Qt::UserRole).toInt()));
    if (const auto koma = m_symbol->PropertyAs<clsPropertyKoma>()) {
        // The new pictures go in first, so that SetSize() works with them and not with the former
        // sequence.
        koma->setKomas(pictures);
        koma->SetSize();
    }
    ApplyKomaProperty(*m_symbol);
    m_symbol->setID(id);
    return true;
}

} // namespace vantor
