/*
 * Builds the import dialog, keeps its ticks and options consistent, and on OK turns the choices
 * into changes of the collections handed in. The owner passes these through setColSymbol and
 * setColLayer, which fill the two lists; list row n stands for symbol n, because row 0 is the
 * header. Slots then spread ticks along folders and grey out boxes that do not apply. store runs
 * its steps in a strict order: read the ticks, offset the IDs, reshape the main timeline, prune,
 * wrap in a folder. The caller picks up the results through the getters.
 */
#include "ui/library/frmVPJImport.h"

#include "foundation/AppFolder.h"
#include "foundation/VBConvert.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "project/ImportedSymbols.h"
#include "project/LayerEdits.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsUpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int WholeMode = 0;
constexpr int SignedMode = 1;
// Width of the type column in Shift_JIS bytes. It matches the caption in HeaderRowText, where two
// double-byte characters and four spaces make 2 * 2 + 4 = 8, so the two must change together.
constexpr int TypeColumnBytes = 8;
// Besides being a caption, this text marks what the layer list shows: lstSymbol_Click compares the
// label with it to see whether the main timeline is already listed.
const QString MainName = QStringLiteral("メイン");

// Plain text is forced because a QLabel otherwise guesses the format, and a sprite name or path
// that looks like markup would be rendered as rich text.
QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QCheckBox *checkBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *textBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox *group(const char *name, const QString &caption, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}
} // namespace

frmVPJImport::frmVPJImport(QWidget *owner) : NumberBoxDialog(owner, QStringLiteral("プロジェクトのインポート"))
{
    setObjectName(QStringLiteral("frmVPJImport"));
    // The symbol rows are columns padded with spaces, so they line up only in a fixed-pitch font
    // where a double-byte character is as wide as two single-byte ones.
    QFont fixed(fonts::resolveFamily(QStringLiteral("ＭＳ ゴシック")));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSize(9);

    m_lblFilePath = label(QString(), this);
    m_lblFilePath->setObjectName(QStringLiteral("lblFilePath"));
    m_lblFilePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lstSymbol = new QListWidget(this);
    m_lstSymbol->setObjectName(QStringLiteral("lstSymbol"));
    m_lstSymbol->setFont(fixed);
    m_lstSymbol->setMinimumSize(360, 260);
    m_lblSpriteName = label(MainName, this);
    m_lblSpriteName->setObjectName(QStringLiteral("lblSpriteName"));
    m_lstLayer = new QListWidget(this);
    m_lstLayer->setObjectName(QStringLiteral("lstLayer"));
    m_lstLayer->setFont(fixed);
    m_lstLayer->setMinimumWidth(200);
    // This list only shows what a timeline contains; layers are not chosen one by one.
    m_lstLayer->setSelectionMode(QAbstractItemView::NoSelection);

    // Symbol options.
    QGroupBox *symbolGroup = group("picFraSymbolSetting", QStringLiteral("シンボル"), this);
    m_chkNotRepetition = checkBox("chkNotRepetition", QStringLiteral("重複するファイルをインポートしない"), symbolGroup);
    QGroupBox *folderGroup = group("picFraFolder", QStringLiteral(" "), symbolGroup);
    m_chkFolder = checkBox("chkFolder", QStringLiteral("読み込んだシンボルをフォルダの中へ入れる"), folderGroup);
    m_txtFolderName = textBox("txtFolderName", folderGroup);
    auto *folderGrid = new QGridLayout(folderGroup);
    folderGrid->addWidget(m_chkFolder, 0, 0, 1, 2);
    folderGrid->addWidget(label(QStringLiteral("フォルダ名  ："), folderGroup), 1, 0);
    folderGrid->addWidget(m_txtFolderName, 1, 1);
    auto *symbolColumn = new QVBoxLayout(symbolGroup);
    symbolColumn->addWidget(m_chkNotRepetition);
    symbolColumn->addWidget(folderGroup);
    symbolColumn->addStretch(1);

    // Main-timeline options.
    QGroupBox *layerGroup = group("picFraLayerSetting", QStringLiteral("メインタイムライン"), this);
    m_chkNoMain = checkBox("chkNoMain", QStringLiteral("メインレイヤーをインポートしない"), layerGroup);
    QGroupBox *layerFolderGroup = group("picFraLayerFolder", QStringLiteral(" "), layerGroup);
    m_chkLayerFolder = checkBox("chkLayerFolder", QStringLiteral("読み込んだメインタイムラインをフォルダの中へ入れる"),
                                layerFolderGroup);
    m_txtLayerFolderName = textBox("txtLayerFolderName", layerFolderGroup);
    m_txtLayerFolderName->setText(QStringLiteral("フォルダ"));
    auto *layerFolderGrid = new QGridLayout(layerFolderGroup);
    layerFolderGrid->addWidget(m_chkLayerFolder, 0, 0, 1, 2);
    layerFolderGrid->addWidget(label(QStringLiteral("フォルダ名  ："), layerFolderGroup), 1, 0);
    layerFolderGrid->addWidget(m_txtLayerFolderName, 1, 1);
    QGroupBox *spriteGroup = group("picFraSprite", QStringLiteral(" "), layerGroup);
    m_chkSprite = checkBox("chkSprite", QStringLiteral("メインタイムラインをスプライトとして読み込む"), spriteGroup);
    m_txtSpriteName = textBox("txtSpriteName", spriteGroup);
    // An ID of 0 or less is outside the range, since SymbolRowText treats only positive IDs as
    // real ones.
    m_txtID = newNumBox(QStringLiteral("txtID"), WholeMode, 1, MaxSymbolID, spriteGroup);
    auto *spriteGrid = new QGridLayout(spriteGroup);
    spriteGrid->addWidget(m_chkSprite, 0, 0, 1, 2);
    spriteGrid->addWidget(label(QStringLiteral("スプライト名："), spriteGroup), 1, 0);
    spriteGrid->addWidget(m_txtSpriteName, 1, 1);
    spriteGrid->addWidget(label(QStringLiteral("ID          ："), spriteGroup), 2, 0);
    spriteGrid->addWidget(m_txtID, 2, 1);
    auto *layerColumn = new QVBoxLayout(layerGroup);
    layerColumn->addWidget(m_chkNoMain);
    layerColumn->addWidget(layerFolderGroup);
    layerColumn->addWidget(spriteGroup);

    // ID handling.
    QGroupBox *idGroup = group("picFraID", QStringLiteral("IDの処理方法"), this);
    m_optID0 = new QRadioButton(QStringLiteral("空いているIDを順番に割り振る"), idGroup);
    m_optID0->setObjectName(QStringLiteral("optID0"));
    m_optID1 = new QRadioButton(QStringLiteral("IDに指定の値を加算"), idGroup);
    m_optID1->setObjectName(QStringLiteral("optID1"));
    auto *options = new QButtonGroup(this);
    options->addButton(m_optID0, 0);
    options->addButton(m_optID1, 1);
    // Checked while the group is still unconnected: m_txtAddID does not exist yet, and optID_Click
    // would use it.
    m_optID0->setChecked(true);
    // The limits given here are placeholders; setColSymbol replaces them with the range that fits
    // the received IDs, or switches the range check off.
    m_txtAddID = newNumBox(QStringLiteral("txtAddID"), SignedMode, -1, -1, idGroup);
    auto *idGrid = new QGridLayout(idGroup);
    idGrid->addWidget(m_optID0, 0, 0, 1, 3);
    idGrid->addWidget(m_optID1, 1, 0, 1, 3);
    idGrid->addWidget(label(QStringLiteral("加算値："), idGroup), 2, 0);
    idGrid->addWidget(m_txtAddID, 2, 1);
    idGrid->setColumnStretch(2, 1);
    idGrid->setRowStretch(3, 1);

    auto *ok = newOkButton();
    auto *cancelButton = newCancelButton();
    ok->setDefault(true);
    bindButtons(ok, cancelButton);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(label(QStringLiteral("ファイル："), this));
    fileRow->addWidget(m_lblFilePath, 1);
    auto *layerList = new QVBoxLayout;
    layerList->addWidget(m_lblSpriteName);
    layerList->addWidget(m_lstLayer, 1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_lstSymbol, 3);
    lists->addLayout(layerList, 2);
    auto *settings = new QHBoxLayout;
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(symbolGroup);
    leftColumn->addWidget(idGroup);
    settings->addLayout(leftColumn, 1);
    settings->addWidget(layerGroup, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(lists, 1);
    layout->addLayout(settings);
    layout->addLayout(buttonRow());

    // itemChanged also fires for ticks set by code, so setColSymbol and lstSymbol_ItemCheck block
    // the list's signals while they set them.
    connect(m_lstSymbol, &QListWidget::itemChanged, this, &frmVPJImport::lstSymbol_ItemCheck);
    connect(m_lstSymbol, &QListWidget::currentRowChanged, this, [this] { lstSymbol_Click(); });
    // Leaving the offset box lets go of the shared spin control.
    connect(m_txtAddID, &QLineEdit::editingFinished, this, [this] {
        if (clsUpDown *upDown = inUpDown(); upDown && upDown->Buddy() == controllerOf(m_txtAddID))
            upDown->setBuddy(nullptr);
    });
    connect(m_chkFolder, &QCheckBox::toggled, this, [this] { chkFolder_Click(); });
    // The handler is told which box changed, because the layer folder and sprite ticks exclude
    // each other and the newer one has to win.
    for (QCheckBox *box : {m_chkNoMain, m_chkLayerFolder, m_chkSprite})
        connect(box, &QCheckBox::toggled, this, [this, box] { chkMain_Click(box); });
    // A switch toggles two buttons, one off and one on; reacting only to the one going on runs the
    // rule once.
    connect(options, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            optID_Click();
    });
    // The signals report changes only, so the starting state of the dependent boxes is set by
    // calling the rules directly.
    chkFolder_Click();
    applyMainTimelineRules();
    optID_Click();
}

// ---- the rows ----

QString frmVPJImport::CutToAnsiWidth(const QString &text, int width)
{
    // Adds whole characters while their encoded bytes still fit. With width 8, five double-byte
    // characters give four (8 bytes); one single-byte character followed by four double-byte ones
    // stops at 7 bytes, since the next would make 9.
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The width is measured in encoded bytes, not UTF-16 units, because the columns count a
        // double-byte character as two.
        const int bytes = int(codepage::toAnsi(character).size());
        if (used + bytes > width)
            break;
        out += character;
        used += bytes;
        i += length;
    }
    return out;
}

// The captions have the same widths as the cells of SymbolRowText, four for the ID and eight for
// the type, so the separators fall under each other.
QString frmVPJImport::HeaderRowText()
{
    return QStringLiteral("ID  ") + QStringLiteral(" : ") + QStringLiteral("種別    ") + QStringLiteral(" : ");
}

// Builds one row: ID, type with options, then the name. The ID is padded with three spaces and cut
// to four characters, so 12 gives "12  "; an ID of 0, as wrapInSymbolFolder gives its folder,
// leaves the column blank.
QString frmVPJImport::SymbolRowText(const TimelineSymbol &symbol)
{
    const QString id = (symbol.ID() > 0 ? QString::number(symbol.ID()) : QStringLiteral(" ")) + QStringLiteral("   ");
    QString row = id.left(4) + QStringLiteral(" : ");
    // Seven spaces are enough to fill the column even after a single one-byte character; the cut
    // then removes the surplus.
    row += CutToAnsiWidth(symbol.TypeTextEx() + symbol.OptionText() + QStringLiteral("       "), TypeColumnBytes);
    row += QStringLiteral(" : ");
    if (const auto *data = dynamic_cast<const clsSymbolData *>(&symbol)) {
        // One full-width space for each level of folder nesting indents the name.
        row += QString(data->FolderDepth(), QChar(0x3000));
        row += data->Value();
        if (data->blExportEx())
            row += QStringLiteral(" {書き出し：") + data->ExportName() + QStringLiteral("}");
    } else {
        row += symbol.Value();
    }
    return row;
}

void frmVPJImport::setColSymbol(std::shared_ptr<SymbolCollection> symbols)
{
    m_symbols = std::move(symbols);
    {
        // Adding rows, ticking them and setting the current row would otherwise call the tick and
        // click slots on a half-filled list.
        const QSignalBlocker busy(m_lstSymbol);
        m_lstSymbol->clear();
        auto add = [this](const QString &text) {
            auto *item = new QListWidgetItem(text, m_lstSymbol);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        };
        // The header must come first: it takes row 0, which makes the row number equal to the
        // symbol's 1-based position in the collection.
        add(HeaderRowText());
        if (m_symbols)
            for (const auto &symbol : *m_symbols)
                add(SymbolRowText(*symbol));
        m_lstSymbol->setCurrentRow(0);
    }
    qint32 low = 0, high = 0;
    clsNumTextBox *range = controllerOf(m_txtAddID);
    // The offset box accepts only what ImportOffsetRange allows for these symbols. Without
    // symbols, or when it reports no range, the limits are switched off.
    if (m_symbols && ImportOffsetRange(*m_symbols, low, high)) {
        range->setMin(int(low));
        range->setMax(int(high));
    } else {
        range->setRangeEnable(false);
    }
}

void frmVPJImport::setColLayer(std::shared_ptr<LayerCollection> layers)
{
    m_layers = std::move(layers);
    // A second pointer to the same collection. importMainTimeline may reset m_layers, while
    // lstSymbol_Click uses this one to list the main timeline again.
    m_receivedLayers = m_layers;
    // The last layer is dropped on import, so with fewer than two nothing would be left. The tick
    // is forced on and locked, and its toggled signal greys out the dependent options.
    if (!m_layers || m_layers->Count() < 2) {
        m_chkNoMain->setChecked(true);
        m_chkNoMain->setEnabled(false);
    }
    if (m_layers)
        SetLstLayer(*m_layers);
    else
        m_lstLayer->clear();
    m_lblSpriteName->setText(MainName);
}

void frmVPJImport::setFileName(const QString &path)
{
    m_lblFilePath->setText(toDisplayPath(path));
}

void frmVPJImport::setID(qint32 id)
{
    m_txtID->setText(QString::number(id));
}

void frmVPJImport::setAddID(qint32 value)
{
    m_txtAddID->setText(QString::number(value));
}

void frmVPJImport::setSpriteName(const QString &name)
{
    m_txtSpriteName->setText(name);
}

void frmVPJImport::setFolderName(const QString &name)
{
    m_txtFolderName->setText(name);
}

void frmVPJImport::SetLstLayer(const LayerCollection &layers)
{
    m_lstLayer->clear();
    for (const auto &layer : layers)
        m_lstLayer->addItem(layer->LayerNameView());
}

// ---- the tick rules ----

bool frmVPJImport::ticked(int row) const
{
    // A row that does not exist counts as unticked.
    const QListWidgetItem *item = m_lstSymbol->item(row);
    return item && item->checkState() == Qt::Checked;
}

void frmVPJImport::setTicked(int row, bool on)
{
    if (QListWidgetItem *item = m_lstSymbol->item(row))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Carries a tick change to related rows: the header to all rows, a folder down to its contents,
// and a newly ticked row up to its enclosing folders. Unticking a member leaves its folders
// ticked, so they can still hold the other members.
void frmVPJImport::lstSymbol_ItemCheck(QListWidgetItem *item)
{
    if (!m_symbols)
        return;
    const int row = m_lstSymbol->row(item);
    const bool on = item->checkState() == Qt::Checked;
    // Each setTicked below would emit itemChanged and enter this slot again, spreading ticks from
    // rows the user did not touch.
    const QSignalBlocker busy(m_lstSymbol);
    if (row == 0) {
        for (int r = 1; r < m_lstSymbol->count(); ++r)
            setTicked(r, on);
        return;
    }
    if (row > m_symbols->Count())
        return;
    const auto symbol = m_symbols->Item(row);
    if (symbol->eType() == SymbolTypeCode::SymbolFolder) {
        // A folder's contents are the LayerCount rows right after it, nested ones included. A
        // folder in row 3 with a count of 2 covers rows 4 and 5.
        const SymbolPtr data = AsSymbolData(symbol);
        const auto folder = data ? data->PropertyAs<clsPropertySymbolFolder>() : nullptr;
        const int count = folder ? folder->LayerCount() : 0;
        for (int r = row + 1; r <= row + count && r < m_lstSymbol->count(); ++r)
            setTicked(r, on);
    }
    // Walks outwards through all enclosing folders. Index is used as the row number, so it has to
    // agree with the symbol's position in the collection.
    if (on)
        for (auto parent = symbol->ParentFolder(); parent; parent = parent->ParentFolder())
            setTicked(parent->Index(), true);
}

void frmVPJImport::lstSymbol_Click()
{
    // Shows the layers of the selected sprite; the header or a symbol of another type brings back
    // the main timeline.
    const int row = m_lstSymbol->currentRow();
    if (m_symbols && row > 0 && row <= m_symbols->Count() &&
        m_symbols->Item(row)->eType() == SymbolTypeCode::Sprite) {
        const auto symbol = m_symbols->Item(row);
        const SymbolPtr data = AsSymbolData(symbol);
        const auto sprite = data ? data->PropertyAs<clsPropertySprite>() : nullptr;
        if (sprite && sprite->colLayer())
            SetLstLayer(*sprite->colLayer());
        else
            m_lstLayer->clear();
        m_lblSpriteName->setText((sprite ? sprite->SpriteName() : QString()) + QStringLiteral(" (ID：") +
                                 QString::number(symbol->ID()) + QStringLiteral(")"));
        return;
    }
    // The main timeline is already listed, so the list is not refilled. A sprite cannot be
    // mistaken for it, because its caption always ends with the ID in brackets, even if the sprite
    // has the same name.
    if (m_lblSpriteName->text() == MainName)
        return;
    if (m_receivedLayers)
        SetLstLayer(*m_receivedLayers);
    else
        m_lstLayer->clear();
    m_lblSpriteName->setText(MainName);
}

// ---- the enabling rules ----

void frmVPJImport::setBoxEnabled(QLineEdit *box, bool on)
{
    box->setEnabled(on);
    // The background is coloured by hand, white or light grey, so that a disabled box stands out
    // whatever the style draws.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, on ? QColor(255, 255, 255) : QColor(224, 224, 224));
    box->setPalette(palette);
}

void frmVPJImport::chkFolder_Click()
{
    setBoxEnabled(m_txtFolderName, m_chkFolder->isChecked());
}

void frmVPJImport::chkMain_Click(QCheckBox *changed)
{
    // A layer folder and a sprite exclude each other.
    if (changed == m_chkLayerFolder && m_chkLayerFolder->isChecked() && m_chkSprite->isChecked()) {
        // Unticking the other box would emit toggled and enter this slot a second time; with the
        // signal blocked, the rules below run once, on the final state.
        const QSignalBlocker quiet(m_chkSprite);
        m_chkSprite->setChecked(false);
    } else if (changed == m_chkSprite && m_chkSprite->isChecked() && m_chkLayerFolder->isChecked()) {
        const QSignalBlocker quiet(m_chkLayerFolder);
        m_chkLayerFolder->setChecked(false);
    }
    applyMainTimelineRules();
}

// Derives the enabled state of the whole group from the three ticks. Disabled boxes keep their
// ticks, so importMainTimeline has to test chkNoMain before the other two.
void frmVPJImport::applyMainTimelineRules()
{
    const bool noMain = m_chkNoMain->isChecked();
    m_chkLayerFolder->setEnabled(!noMain);
    m_chkSprite->setEnabled(!noMain);
    setBoxEnabled(m_txtLayerFolderName, !noMain && m_chkLayerFolder->isChecked());
    setBoxEnabled(m_txtSpriteName, !noMain && m_chkSprite->isChecked());
    setBoxEnabled(m_txtID, !noMain && m_chkSprite->isChecked());
}

void frmVPJImport::optID_Click()
{
    setBoxEnabled(m_txtAddID, m_optID1->isChecked());
}

// ---- OK ----

bool frmVPJImport::store()
{
    m_notRepetition = m_chkNotRepetition->isChecked();
    // An empty box counts as an offset of 0.
    m_addID = vb::CLng(m_txtAddID->text().isEmpty() ? QStringLiteral("0") : m_txtAddID->text());
    m_idMode = m_optID1->isChecked() ? 1 : 0;
    if (!m_symbols)
        m_symbols = std::make_shared<SymbolCollection>();
    // What the list says, read before anything changes the collection.
    std::vector<bool> keep(std::size_t(m_symbols->Count()) + 1, false);
    // Entry 0 belongs to the header and is not filled from the list. Three symbols give four
    // entries, with entries 1 to 3 taken from rows 1 to 3.
    for (int row = 1; row <= m_symbols->Count(); ++row)
        keep[std::size_t(row)] = ticked(row);

    // Done before the main timeline becomes a sprite, so that the ID typed for that sprite is not
    // offset as well. In mode 0 the IDs stay as they were read.
    if (m_idMode != 0)
        OffsetImportedIDs(*m_symbols, m_addID);
    importMainTimeline();
    // A sprite made of the main timeline was appended after the rows: it stays.
    keep.resize(std::size_t(m_symbols->Count()) + 1, true);
    // m_layers is null here when the main timeline was left out or became a sprite.
    PruneImportedSymbols(*m_symbols, m_layers.get(), keep);
    // Must come last: the folder goes in at position 1 and moves every symbol down, after which
    // keep would no longer match, and its count must cover only the symbols that survived pruning.
    wrapInSymbolFolder();
    return true;
}

// Brings m_layers into its final form: null when nothing goes into the open main timeline,
// otherwise the layers without the background, possibly under a new folder.
void frmVPJImport::importMainTimeline()
{
    if (m_chkNoMain->isChecked() || !m_layers || m_layers->Count() == 0) {
        m_layers.reset();
        return;
    }
    // The other project's background layer stays behind.
    m_layers->Remove(m_layers->Count());
    if (m_chkLayerFolder->isChecked()) {
        auto folderLayer = NewFrameLayer(SymbolTypeCode::LayerFolder, 1);
        folderLayer->setLayerName(m_txtLayerFolderName->text());
        // Counted after the background is gone and before the folder itself is added. Four
        // received layers give a count of 3, and the collection then holds four again.
        if (const auto folder = folderLayer->Folder())
            folder->setLayerCount(m_layers->Count());
        // Only layers without a parent move into the new folder; nested ones keep theirs, which
        // preserves the inner structure. The folder is not in the collection yet, so it cannot
        // become its own parent.
        for (const auto &layer : *m_layers)
            if (!layer->ParentFolder())
                layer->setParentFolder(folderLayer);
        // The folder has to stand before its contents. With an empty collection there is no first
        // entry to place it before, so it is simply added.
        if (m_layers->Count() > 0)
            m_layers->Add(folderLayer, QString(), 1);
        else
            m_layers->Add(folderLayer);
    } else if (m_chkSprite->isChecked()) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(SymbolTypeCode::Sprite);
        // An empty box counts as ID 1.
        symbol->setID(vb::CLng(m_txtID->text().isEmpty() ? QStringLiteral("1") : m_txtID->text()));
        if (const auto sprite = symbol->PropertyAs<clsPropertySprite>()) {
            sprite->setSpriteName(m_txtSpriteName->text());
            sprite->setWidth(m_mainWidth);
            sprite->setHeight(m_mainHeight);
            sprite->setColLayer(m_layers);
        }
        // Appending leaves the positions of the listed symbols unchanged, on which the keep flags
        // in store depend.
        m_symbols->Add(symbol);
        symbol->setIndex(m_symbols->Count());
        // The layers now belong to the sprite; resetting the pointer tells the caller that none go
        // into the open main timeline.
        m_layers.reset();
        m_mainAsSprite = true;
    }
}

void frmVPJImport::wrapInSymbolFolder()
{
    if (!m_chkFolder->isChecked())
        return;
    auto folderSymbol = std::make_shared<clsSymbolData>();
    folderSymbol->setEType(SymbolTypeCode::SymbolFolder);
    // A folder carries no ID of its own, and 0 shows as a blank in the row text.
    folderSymbol->setID(0);
    if (const auto folder = folderSymbol->PropertyAs<clsPropertySymbolFolder>()) {
        folder->setFolderName(m_txtFolderName->text());
        // Counts every symbol, nested ones included, as lstSymbol_ItemCheck expects of a folder.
        // Five symbols give 5, and the collection then holds six.
        folder->setLayerCount(m_symbols->Count());
    }
    // As with the layers, only symbols at the top level are given the new parent, and the folder
    // is added afterwards.
    for (const auto &symbol : *m_symbols)
        if (!symbol->ParentFolder())
            symbol->setParentFolder(folderSymbol);
    if (m_symbols->Count() > 0)
        m_symbols->Add(folderSymbol, QString(), 1);
    else
        m_symbols->Add(folderSymbol);
}

} // namespace vantor
