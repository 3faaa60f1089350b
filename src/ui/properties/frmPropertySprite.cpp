/*
 * Edits sprite symbols: name, size, base point, 9-slice grid, export settings and bound class. The
 * controls are filled by setSymbolData() for one sprite or by setColEditSymbol() for several,
 * where a box is left empty if the sprites disagree. Nothing reaches a definition before store(),
 * which first converts the number boxes and checks the export identifier and the grid, then writes
 * through ApplySpriteProperty(). The grid lives in m_rect meanwhile: edit9Scale() hands it to the
 * grid editor, and store() copies it into the sprite.
 */
#include "ui/properties/frmPropertySprite.h"

#include "foundation/EntryRanges.h"
#include "foundation/VBConvert.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySprite.h"
#include "platform/MessageSink.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/CheckEditGroup.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frm9ScaleEdit.h"
#include "ui/shell/HandlerErrors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
const QString PackagesPrefix = QStringLiteral("__Packages.");

// Caps the width and hands the same box back, so that the call can wrap the expression that
// creates it.
QLineEdit *narrow(QLineEdit *box)
{
    box->setMaximumWidth(72);
    return box;
}

} // namespace

frmPropertySprite::frmPropertySprite(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("スプライトのプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertySprite"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtSpriteName"));
    m_id = narrow(newIDBox());
    // The lower limit of 1 matters beyond typing: setColEditSymbol() uses 0 as its mark for sizes
    // that differ.
    m_width = narrow(newNumBox(QStringLiteral("txtWidth"), 0, 1, entryrange::MaxSymbolSize));
    m_height = narrow(newNumBox(QStringLiteral("txtHeight"), 0, 1, entryrange::MaxSymbolSize));
    m_baseX = narrow(newNumBox(QStringLiteral("txtBaseX"), 1, -1, -1));
    m_baseY = narrow(newNumBox(QStringLiteral("txtBaseY"), 1, -1, -1));

    auto *sizeGroup = new QGroupBox(QStringLiteral("サイズ"), this);
    sizeGroup->setObjectName(QStringLiteral("picFraSize"));
    auto *sizeGrid = new QGridLayout(sizeGroup);
    sizeGrid->addWidget(new QLabel(QStringLiteral("幅　："), sizeGroup), 0, 0);
    sizeGrid->addWidget(m_width, 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("高さ："), sizeGroup), 1, 0);
    sizeGrid->addWidget(m_height, 1, 1);
    auto *baseGroup = new QGroupBox(QStringLiteral("基準点"), this);
    baseGroup->setObjectName(QStringLiteral("picFraBasePnt"));
    m_lblBX = new QLabel(QStringLiteral("X ："), baseGroup);
    m_lblBX->setObjectName(QStringLiteral("lblBX"));
    m_lblBY = new QLabel(QStringLiteral("Y ："), baseGroup);
    m_lblBY->setObjectName(QStringLiteral("lblBY"));
    for (QLabel *label : {m_lblBX, m_lblBY}) {
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("中央"));
        // A QLabel has no clicked signal, so eventFilter() of this dialog catches the mouse
        // release on the two labels.
        label->installEventFilter(this);
    }
    auto *baseGrid = new QGridLayout(baseGroup);
    baseGrid->addWidget(m_lblBX, 0, 0);
    baseGrid->addWidget(m_baseX, 0, 1);
    baseGrid->addWidget(m_lblBY, 1, 0);
    baseGrid->addWidget(m_baseY, 1, 1);
    const CheckEditGroup nineSlice = CheckEditGroup::NineSlice(this);
    QGroupBox *scaleGroup = nineSlice.group;
    m_9scale = nineSlice.check;
    m_9scaleEdit = nineSlice.edit;

    m_linkage = new LinkageGroup(QStringLiteral("空欄時は「スプライト名」が識別子になります"), this);
    m_class = new QComboBox(m_linkage);
    m_class->setObjectName(QStringLiteral("cboLinkSprite"));
    m_class->setEditable(true);
    // A class name typed by hand stays in the edit field only; pressing Enter does not add it to
    // the list of library classes.
    m_class->setInsertPolicy(QComboBox::NoInsert);
    SetComboDropHeight(m_class, ComboDropItems);
    m_lblClass = new QLabel(QStringLiteral("クラス："), m_linkage);
    m_lblClass->setBuddy(m_class);
    // The class row goes into the linkage group's own grid, at row 3. If that group had another
    // kind of layout, the cast gives null and the row is simply not placed.
    if (auto *grid = qobject_cast<QGridLayout *>(m_linkage->layout())) {
        grid->addWidget(m_lblClass, 3, 0);
        grid->addWidget(m_class, 3, 1);
    }
    connect(m_linkage->chkExport(), &TriCheckBox::valueChanged, this, [this] { followExport(); });

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("スプライト名："), this), 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("ID："), this), 0, 2);
    top->addWidget(m_id, 0, 3);
    auto *groups = new QHBoxLayout;
    groups->addWidget(sizeGroup);
    groups->addWidget(baseGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addWidget(scaleGroup);
    layout->addWidget(m_linkage);
    layout->addLayout(buttonRow());
    setMinimumWidth(400);

    connect(m_9scaleEdit, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmd9ScaleEdit_Click()"), [this] { edit9Scale(); }); });
}

// Offers two kinds of library item as classes: class symbols, and link symbols whose linked type
// is a class. Qt makes the first item added to an empty combo box current, so this has to run
// before setSymbolData() puts the sprite's own class name into the edit field.
void frmPropertySprite::fillFromLibrary()
{
    if (!m_colSymbol)
        return;
    for (const auto &item : *m_colSymbol) {
        const SymbolPtr s = AsSymbolData(item);
        if (!s)
            continue;
        if (s->eType() == SymbolTypeCode::Class) {
            if (const auto cls = s->PropertyAs<clsPropertyClass>())
                m_class->addItem(cls->className());
        } else if (s->eType() == SymbolTypeCode::LinkSymbol) {
            const auto link = s->PropertyAs<clsPropertyLinkSymbol>();
            if (link && link->eTypeEx() == SymbolTypeCode::Class) {
                QString name = link->SymbolName();
                // A linked class can carry the package prefix in its symbol name; the list shows
                // it without, so "__Packages.Foo" is offered as "Foo".
                if (name.startsWith(PackagesPrefix))
                    name.remove(0, PackagesPrefix.size());
                m_class->addItem(name);
            }
        }
    }
}

void frmPropertySprite::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    m_linkage->fill(*m_symbol);
    m_class->setEditText(m_symbol->LinkClassName());
    // Called directly because filling the export box with the value it already has need not send
    // valueChanged, and the class box would then keep its earlier state.
    followExport();
    const auto sprite = m_symbol->PropertyAs<clsPropertySprite>();
    if (!sprite)
        return;
    m_name->setText(sprite->SpriteName());
    m_width->setText(QString::number(sprite->Width()));
    m_height->setText(QString::number(sprite->height()));
    m_baseX->setText(QString::number(sprite->baseX()));
    m_baseY->setText(QString::number(sprite->baseY()));
    acceptShownNumbers();
    m_9scale->setTicked(sprite->bl9Scale());
    // A working copy: the grid editor changes m_rect, and the sprite sees the result only in
    // store().
    m_rect = sprite->Scale9Rect();
}

// Shows what the sprites have in common. A size of 0 or an empty name marks a disagreement and
// holds to the end: widths 100, 80, 100 turn into 0 at the second sprite, and the third no longer
// equals it. Symbols without a sprite definition are passed over.
void frmPropertySprite::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    const int n = int(symbols.size());
    const auto first = firstDefinition<clsPropertySprite>();
    QString name = first ? first->SpriteName() : QString();
    qint32 width = first ? first->Width() : 0, height = first ? first->height() : 0;
    const qint32 baseX = first ? first->baseX() : 0, baseY = first ? first->baseY() : 0;
    // A base point of 0 is an ordinary value, so it cannot serve as the mark for "different" as it
    // does for the sizes; each axis has a flag instead.
    bool baseXMixed = false, baseYMixed = false, exportable = true;
    int scaled = 0;
    for (const auto &s : symbols) {
        const auto sprite = s->PropertyAs<clsPropertySprite>();
        if (!sprite)
            continue;
        if (sprite->SpriteName().isEmpty()) {
            name.clear();
            // The sprite name serves as the identifier when the object name is blank. One sprite
            // with neither has nothing to be exported under, and that closes the export box for
            // the whole selection.
            if (s->ObjectName().isEmpty())
                exportable = false;
        } else if (sprite->SpriteName() != name) {
            name.clear();
        }
        if (sprite->Width() != width)
            width = 0;
        if (sprite->height() != height)
            height = 0;
        baseXMixed = baseXMixed || sprite->baseX() != baseX;
        baseYMixed = baseYMixed || sprite->baseY() != baseY;
        scaled += sprite->bl9Scale() ? 1 : 0;
    }
    showCommonName(m_name, name);
    m_width->setText(width ? QString::number(width) : QString());
    m_height->setText(height ? QString::number(height) : QString());
    m_baseX->setText(baseXMixed ? QString() : QString::number(baseX));
    m_baseY->setText(baseYMixed ? QString() : QString::number(baseY));
    acceptShownNumbers();
    SetMultiCheck(m_9scale, scaled, n);
    m_linkage->fillMulti(symbols);
    m_linkage->chkExport()->setEnabled(exportable);
    m_id->clear();
    // ID, class and 9-slice settings belong to each sprite alone; store() writes none of them for
    // a selection.
    for (QWidget *w : std::initializer_list<QWidget *>{m_id, m_class, m_lblClass, m_9scale, m_9scaleEdit})
        w->setEnabled(false);
}

void frmPropertySprite::followExport()
{
    // Several sprites keep their own classes: the box stays closed.
    if (isMultiSelection())
        return;
    const bool exported = m_linkage->chkExport()->isTicked();
    m_class->setEnabled(exported);
    m_lblClass->setEnabled(exported);
    m_class->setToolTip(exported ? QString() : QStringLiteral("クラスは「このシンボルを書き出す」とき設定できます"));
}

// A click on the X or Y label puts the base point at the centre of that axis: half of the width or
// height box, by integer division, so 101 gives 50. The release is consumed; other events go on to
// the base class.
bool frmPropertySprite::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_lblBX || watched == m_lblBY) && event->type() == QEvent::MouseButtonRelease) {
        guarded(QStringLiteral("Sub lblBX_Click()"), [this, watched] {
            QLineEdit *from = watched == m_lblBX ? m_width : m_height;
            QLineEdit *to = watched == m_lblBX ? m_baseX : m_baseY;
            bool ok = false;
            const qint32 v = from->text().trimmed().toInt(&ok);
            // A size box without a number gives no centre.
            if (!ok)
                return;
            to->setText(QString::number(v / 2));
            // The controller's default string has to follow the new text, because an emptied box
            // gets its last number back when it is validated.
            controllerOf(to)->setDefaultString(to->text());
        });
        return true;
    }
    return SymbolDialogBase::eventFilter(watched, event);
}

// Writes a sample of the sprite at the size in the boxes and opens the grid editor over it.
// Without a single symbol that holds a sprite definition nothing happens.
void frmPropertySprite::edit9Scale()
{
    const auto sprite = m_symbol ? m_symbol->PropertyAs<clsPropertySprite>() : nullptr;
    if (!sprite)
        return;
    // The boxes' own checks first (an emptied box gets its last number
    // back); every box converts before the sample is written, and the
    // definition itself is never touched before OK.
    if (!validateNumBoxes())
        return;
    const qint32 width = requireLong(m_width);
    const qint32 height = requireLong(m_height);
    const qint32 baseX = requireLong(m_baseX);
    const qint32 baseY = requireLong(m_baseY);
    // PreView() takes a collection by reference, so an empty one is passed when the dialog has no
    // library.
    SymbolCollection none;
    sprite->PreView(m_colSymbol ? *m_colSymbol : none, m_fontAdmin, width, height);
    // The base point is typed in pixels and passed on in twips, of which SWF has 20 to a pixel: 10
    // becomes 200. Width and height stay in pixels.
    frm9ScaleEdit::EditGrid(nullptr, width, height, baseX * SwfTwipsPerPixel, baseY * SwfTwipsPerPixel,
                            clsPropertySprite::PreviewPath(), m_rect);
}

// Writes the fields that one sprite and a selection have in common. An empty box leaves the
// sprite's own value alone, which is how differing sizes survive an edit of several sprites.
// store() has converted the filled boxes beforehand, so CLng meets numbers here.
void frmPropertySprite::ApplySpriteProperty(clsSymbolData &symbol)
{
    const auto sprite = symbol.PropertyAs<clsPropertySprite>();
    if (!sprite)
        return;
    if (writesName(m_name))
        sprite->setSpriteName(m_name->text());
    if (!m_width->text().isEmpty())
        sprite->setWidth(vb::CLng(m_width->text()));
    if (!m_height->text().isEmpty())
        sprite->setHeight(vb::CLng(m_height->text()));
    if (!m_baseX->text().isEmpty())
        sprite->setBaseX(vb::CLng(m_baseX->text()));
    if (!m_baseY->text().isEmpty())
        sprite->setBaseY(vb::CLng(m_baseY->text()));
    m_linkage->store(symbol, false);
}

bool frmPropertySprite::store()
{
    // Every filled box converts before anything is written.
    for (QLineEdit *box : {m_width, m_height, m_baseX, m_baseY})
        if (!box->text().isEmpty())
            requireLong(box);
    if (isMultiSelection()) {
        for (const auto &symbol : m_symbols)
            ApplySpriteProperty(*symbol);
        return true;
    }
    // An exported sprite needs an identifier, and either the sprite name or the object name will
    // do. Only when both are blank is the store refused, with the cursor put where the identifier
    // goes.
    if (m_linkage->chkExport()->isTicked() && m_name->text().isEmpty()
        && m_linkage->txtObjectName()->text().isEmpty()) {
        MsgBox(QStringLiteral("シンボル書き出し用の識別子を設定して下さい。"), Msg::Exclamation);
        m_linkage->txtObjectName()->setFocus();
        return false;
    }
    if (frm9ScaleEdit::RefuseUneditedGrid(m_9scale->isTicked(), m_rect))
        return false;
    // The ID is converted before the first write, so that a bad one cannot leave the sprite half
    // changed.
    const qint32 id = requireLong(m_id);
    ApplySpriteProperty(*m_symbol);
    if (const auto sprite = m_symbol->PropertyAs<clsPropertySprite>()) {
        sprite->setbl9Scale(m_9scale->isTicked());
        sprite->setScale9Rect(m_rect);
    }
    m_symbol->setID(id);
    // These three belong to one symbol alone, which is why they are written here and not in
    // ApplySpriteProperty(), which also runs for selections.
    m_symbol->setObjectName(m_linkage->txtObjectName()->text());
    m_symbol->setLinkClassName(m_class->currentText());
    return true;
}

} // namespace vantor
