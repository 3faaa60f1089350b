/*
 * Edits the four symbol references of a button, the over and down transforms, the 9-slice grid and
 * the linkage, for one button or a group. The state lists have to be filled before a button is
 * loaded, because loading selects rows by the library position kept as item data. Transforms and
 * grid rectangle live in working copies of the dialog and reach the button when the input is
 * stored. Storing and previewing both write the states through ApplyButtonProperty, so a preview
 * is refused for the same circular references as OK.
 */
#include "ui/properties/frmPropertyButton.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertySprite.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "swf/clsSWFAdmin.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/options/frmPreView.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/CheckEditGroup.h"
#include "ui/properties/SymbolListText.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frm9ScaleEdit.h"
#include "ui/properties/frmButtonMatrix.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
// Canvas colour of the preview when the dialog runs without a main window.
constexpr quint32 WhiteBackground = 0xFFFFFF;

// Takes the states as they were before a refused write.
struct KeptStates {
    // Holding shared pointers keeps the old symbols alive while the new ones are tried out in the
    // button.
    explicit KeptStates(const clsPropertyButton &b)
        : up(b.UpSymbol()), over(b.OverSymbol()), down(b.DownSymbol()), hit(b.HitTestSymbol())
    {
    }
    // Puts back all four states, null included, whether or not the refused write had changed them.
    void restore(clsPropertyButton &b) const
    {
        b.setUpSymbol(up);
        b.setOverSymbol(over);
        b.setDownSymbol(down);
        b.setHitTestSymbol(hit);
    }
    std::shared_ptr<TimelineSymbol> up, over, down, hit;
};
} // namespace

// The same file serves as the sample of the state-transform editor, so the two must not be
// expected to exist side by side.
QString frmPropertyButton::PreviewPath() { return frmButtonMatrix::SamplePath(); }

frmPropertyButton::frmPropertyButton(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("ボタンのプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyButton"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtButtonName"));
    m_id = newIDBox();
    m_id->setMaximumWidth(72);

    auto *states = new QGroupBox(QStringLiteral("ボタンの参照シンボル"), this);
    states->setObjectName(QStringLiteral("picFraSymbolIDs"));
    m_up = newStateList(QStringLiteral("cboUpID"));
    m_over = newStateList(QStringLiteral("cboOverID"));
    m_down = newStateList(QStringLiteral("cboDownID"));
    m_area = newStateList(QStringLiteral("cboAreaID"));
    m_lblOver = new QLabel(QStringLiteral("マウスカーソル通過："), states);
    m_lblOver->setObjectName(QStringLiteral("lblOver"));
    m_lblDown = new QLabel(QStringLiteral("押下時            ："), states);
    m_lblDown->setObjectName(QStringLiteral("lblDown"));
    // QLabel has no click signal, so the dialog watches these two labels itself and handles the
    // mouse release in eventFilter.
    for (QLabel *label : {m_lblOver, m_lblDown}) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    m_editOver = new QPushButton(QStringLiteral("編集"), states);
    m_editOver->setObjectName(QStringLiteral("cmdMatrixEditOver"));
    m_editDown = new QPushButton(QStringLiteral("編集"), states);
    m_editDown->setObjectName(QStringLiteral("cmdMatrixEditDown"));
    m_autoHit = new TriCheckBox(QStringLiteral("自動設定"), states);
    m_autoHit->setObjectName(QStringLiteral("chkAutoHitTest"));
    auto *grid = new QGridLayout(states);
    grid->addWidget(new QLabel(QStringLiteral("通常時（必須）    ："), states), 0, 0);
    grid->addWidget(m_up, 0, 1);
    grid->addWidget(m_lblOver, 1, 0);
    grid->addWidget(m_over, 1, 1);
    grid->addWidget(m_editOver, 1, 2);
    grid->addWidget(m_lblDown, 2, 0);
    grid->addWidget(m_down, 2, 1);
    grid->addWidget(m_editDown, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("当たり判定        ："), states), 3, 0);
    grid->addWidget(m_area, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("└"), states), 4, 0, Qt::AlignRight);
    grid->addWidget(m_autoHit, 4, 1);
    for (QComboBox *list : {m_up, m_over, m_down, m_area})
        list->setParent(states);

    const CheckEditGroup nineSlice = CheckEditGroup::NineSlice(this);
    QGroupBox *scale = nineSlice.group;
    m_9scale = nineSlice.check;
    m_9scaleEdit = nineSlice.edit;

    m_linkage = new LinkageGroup(QStringLiteral("空欄時は「ボタン名」が識別子になります"), this);
    m_preview = new QPushButton(QStringLiteral("プレビュー(&P)"), this);
    m_preview->setObjectName(QStringLiteral("cmdPreview"));

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("ボタン名："), this), 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("ID："), this), 0, 2);
    top->addWidget(m_id, 0, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(states);
    layout->addWidget(scale);
    layout->addWidget(m_linkage);
    QBoxLayout *buttons = buttonRow();
    buttons->insertWidget(0, m_preview);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Without autoDefault, Enter in a text field does not trigger one of these buttons. They stay
    // disabled until an up symbol is chosen, since the editors and the preview need one to show.
    for (QPushButton *b : {m_editOver, m_editDown, m_9scaleEdit, m_preview}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    // currentIndexChanged also fires for selections made in code, so loading a button sets the
    // enabled state of the controls just as a choice by the user does.
    connect(m_up, &QComboBox::currentIndexChanged, this, [this] { onUpChosen(); });
    connect(m_area, &QComboBox::currentIndexChanged, this, [this] { onAreaChosen(); });
    connect(m_editDown, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdMatrixEditDown_Click()"), [this] { editMatrix(true); }); });
    connect(m_editOver, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdMatrixEditOver_Click()"), [this] { editMatrix(false); }); });
    connect(m_9scaleEdit, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmd9ScaleEdit_Click()"), [this] { edit9Scale(); }); });
    connect(m_preview, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdPreview_Click()"), [this] { preview(); }); });
}

QComboBox *frmPropertyButton::newStateList(const QString &name)
{
    auto *list = new QComboBox(this);
    list->setObjectName(name);
    SetComboDropHeight(list, ComboDropItems);
    UseSymbolListFont(list);
    list->setMinimumWidth(280);
    return list;
}

// Rebuilds one list from the library. Each entry carries its 1-based library position as data, and
// 0 marks the empty entry, so a row number must never be used as a library position.
void frmPropertyButton::fillList(QComboBox *list, bool withEmpty)
{
    // Clearing and adding would otherwise run onUpChosen and onAreaChosen for selections nobody
    // made.
    const QSignalBlocker quiet(list);
    list->clear();
    if (withEmpty)
        list->addItem(QString(), 0);
    // With four library items of which the second and fourth can be button states, a list with the
    // empty entry holds the data 0, 2, 4 and one without it 2, 4. The data therefore rises from
    // row to row, which selectIndex relies on.
    if (m_colSymbol)
        for (qint32 pos = 1; pos <= m_colSymbol->Count(); ++pos) {
            const SymbolPtr s = AsSymbolData(m_colSymbol->Item(pos));
            if (s && SymbolTypeCode::CanBeButtonState(s->eTypeEx()))
                list->addItem(SymbolListTextEx(*s), pos);
        }
    // Adding to an empty combo box selects its first row; -1 undoes this, so that an unset list is
    // not taken for a choice when the states are written.
    list->setCurrentIndex(-1);
}

void frmPropertyButton::fillFromLibrary()
{
    // The up state is mandatory and gets no empty entry. As the other lists do, row n of this list
    // matches row n + 1 there, a shift that eventFilter and editMatrix depend on.
    fillList(m_up, false);
    fillList(m_over, true);
    fillList(m_down, true);
    fillList(m_area, true);
}

// Selects the row whose data is the given library position. If no row has it, the selection stays
// as it was: with the data 0, 2, 4, asking for 3 stops at 4 without choosing anything.
void frmPropertyButton::selectIndex(QComboBox *list, qint32 index)
{
    for (int i = 0; i < list->count(); ++i) {
        const qint32 data = list->itemData(i).toInt();
        if (data == index) {
            list->setCurrentIndex(i);
            return;
        }
        // The data is in ascending order, so no later row can match.
        if (data > index)
            return;
    }
}

void frmPropertyButton::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    m_linkage->fill(*m_symbol);
    acceptShownNumbers();
    const auto button = m_symbol->PropertyAs<clsPropertyButton>();
    if (!button)
        return;
    m_name->setText(button->ButtonName());
    // Selecting an up row runs onUpChosen, which enables the editors and the preview. If the
    // symbol is not in the list, the row stays at -1 and OK asks for one.
    selectIndex(m_up, button->UpIndex());
    selectIndex(m_down, button->DownIndex());
    selectIndex(m_over, button->OverIndex());
    selectIndex(m_area, button->HitTestIndex());
    m_autoHit->setTicked(button->blAutoHitTest());
    m_9scale->setTicked(button->bl9Scale());
    m_rect = button->Scale9Rect();
    // The transforms are copied so that Cancel leaves the button's own untouched. A button without
    // a matrix starts from a fresh one, which keeps both working pointers non-null for
    // workingDown, workingOver and putStateTransforms.
    m_down_ = button->matrixDown() ? button->matrixDown()->Copy() : std::make_shared<clsButtonMatrix>();
    m_over_ = button->matrixOver() ? button->matrixOver()->Copy() : std::make_shared<clsButtonMatrix>();
}

void frmPropertyButton::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    // Comes before any list selection, because onUpChosen tests for a multi-selection and would
    // otherwise enable the editors.
    enterMultiSelection(symbols);
    const int n = int(symbols.size());
    const auto first = firstDefinition<clsPropertyButton>();
    QString name = first ? first->ButtonName() : QString();
    // The first button's values are the candidates for the common ones, and any button that
    // differs turns a candidate into -1. Over positions 3, 3, 5 end as -1, and the list then shows
    // no selection.
    qint32 up = first ? first->UpIndex() : -1, over = first ? first->OverIndex() : -1;
    qint32 down = first ? first->DownIndex() : -1, hit = first ? first->HitTestIndex() : -1;
    int autoHit = 0, scaled = 0;
    bool exportable = true;
    for (const auto &s : symbols) {
        const auto b = s->PropertyAs<clsPropertyButton>();
        if (!b)
            continue;
        // A cleared name cannot come back: every later button either has an empty name or differs
        // from the empty candidate.
        if (b->ButtonName().isEmpty() || b->ButtonName() != name)
            name.clear();
        // A blank linkage identifier falls back to the button name, so one button with neither is
        // enough to rule out exporting the group.
        if (b->ButtonName().isEmpty() && s->ObjectName().isEmpty())
            exportable = false;
        if (b->UpIndex() != up)
            up = -1;
        if (b->OverIndex() != over)
            over = -1;
        if (b->DownIndex() != down)
            down = -1;
        if (b->HitTestIndex() != hit)
            hit = -1;
        autoHit += b->blAutoHitTest();
        scaled += b->bl9Scale();
    }
    showCommonName(m_name, name);
    const std::pair<QComboBox *, qint32> lists[] = {{m_up, up}, {m_over, over}, {m_down, down}, {m_area, hit}};
    // A list left at -1 is skipped by ApplyButtonProperty, so each button keeps its own differing
    // symbol there.
    for (auto [list, index] : lists)
        if (index != -1)
            selectIndex(list, index);
    SetMultiCheck(m_autoHit, autoHit, n);
    SetMultiCheck(m_9scale, scaled, n);
    m_linkage->fillMulti(symbols);
    m_linkage->chkExport()->setEnabled(exportable);
    m_id->clear();
    // ID, identifier and 9-slice scaling belong to a single button, and the multi-selection branch
    // of store does not write them.
    for (QWidget *w : std::initializer_list<QWidget *>{m_id, m_linkage->txtObjectName(), m_9scale, m_9scaleEdit})
        w->setEnabled(false);
    acceptShownNumbers();
}

// In a multi-selection the transform editors, the grid editor and the preview stay disabled, as
// they work on the data of one button.
void frmPropertyButton::onUpChosen()
{
    if (isMultiSelection())
        return;
    for (QPushButton *b : {m_9scaleEdit, m_preview, m_editDown, m_editOver})
        b->setEnabled(true);
}

// Automatic hit testing is open only while no hit area is chosen, which is row -1 or the empty row
// 0.
void frmPropertyButton::onAreaChosen() { m_autoHit->setEnabled(m_area->currentIndex() < 1); }

// A click on the over or down caption copies the up choice into that state. Up row 2 selects row
// 3; with no up symbol, -1 + 1 gives row 0, the empty entry. The release is consumed here.
bool frmPropertyButton::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_lblDown || watched == m_lblOver) && event->type() == QEvent::MouseButtonRelease) {
        // The up symbol's entry lies one further down the list with the empty entry.
        (watched == m_lblDown ? m_down : m_over)->setCurrentIndex(m_up->currentIndex() + 1);
        return true;
    }
    return SymbolDialogBase::eventFilter(watched, event);
}

// Turns item data into a symbol. Position 0, the data of the empty entry, and positions past the
// end of the library give null.
SymbolPtr frmPropertyButton::libraryItem(qint32 position) const
{
    if (!m_colSymbol || position < 1 || position > m_colSymbol->Count())
        return nullptr;
    return AsSymbolData(m_colSymbol->Item(position));
}

// Meant for the lists that start with the empty entry: row 0 gives null, which clears the state
// when stored. The up list has a real symbol in row 0 and must go through libraryItem directly.
SymbolPtr frmPropertyButton::GetComboSymbol(QComboBox *list) const
{
    if (list->currentIndex() < 1)
        return nullptr;
    return libraryItem(list->currentData().toInt());
}

// Writes the chosen states, the automatic hit area and the linkage into the given symbol, which is
// an edited button or the temporary one of preview. False means that the symbol is no button or
// that the states would form a loop; in the latter case the earlier states are back in place.
bool frmPropertyButton::ApplyButtonProperty(clsSymbolData &symbol)
{
    const auto button = symbol.PropertyAs<clsPropertyButton>();
    if (!button)
        return false;
    const KeptStates kept(*button);
    if (m_up->currentIndex() >= 0)
        button->setUpSymbol(libraryItem(m_up->currentData().toInt()));
    if (m_down->currentIndex() >= 0)
        button->setDownSymbol(GetComboSymbol(m_down));
    if (m_over->currentIndex() >= 0)
        button->setOverSymbol(GetComboSymbol(m_over));
    if (m_area->currentIndex() >= 0)
        button->setHitTestSymbol(GetComboSymbol(m_area));
    QString chain;
    // The loop test looks at the button as it stands, so the new states have to be written first
    // and taken back on a hit.
    if (button->CkHasLoop(chain)) {
        kept.restore(*button);
        MsgBox(QStringLiteral("循環参照になります。\r\n設定できません。\r\n\r\n「") + button->ButtonName()
                   + QStringLiteral("」\r\n") + chain,
               Msg::Exclamation, QStringLiteral("循環参照"));
        return false;
    }
    // A grey check stands for differing values and leaves the button's setting alone. A disabled
    // one is stored as false even if it is ticked, since a chosen hit area rules out the automatic
    // one.
    if (!m_autoHit->isGrey())
        button->setblAutoHitTest(m_autoHit->isEnabled() && m_autoHit->isTicked());
    m_linkage->store(symbol, false);
    return true;
}

void frmPropertyButton::putStateTransforms(clsPropertyButton &button) const
{
    // CopyTo fills a local pointer, so the result has to be handed back through the setter.
    auto down = button.matrixDown();
    m_down_->CopyTo(down);
    button.setMatrixDown(down);
    auto over = button.matrixOver();
    m_over_->CopyTo(over);
    button.setMatrixOver(over);
}

// For a single button, a missing up symbol, an unedited grid or a loop returns false and nothing
// of the input is kept. For several, just the states, the hit test flag, the linkage and a name
// that writesName accepts are written.
bool frmPropertyButton::store()
{
    if (isMultiSelection()) {
        for (const auto &symbol : m_symbols) {
            ApplyButtonProperty(*symbol);
            const auto button = symbol->PropertyAs<clsPropertyButton>();
            if (button && writesName(m_name))
                button->setButtonName(m_name->text());
        }
        return true;
    }
    if (m_up->currentIndex() < 0) {
        MsgBox(QStringLiteral("通常時のシンボルが設定されていません。"), Msg::Exclamation, QStringLiteral("必須項目未設定"));
        m_up->setFocus();
        return false;
    }
    if (frm9ScaleEdit::RefuseUneditedGrid(m_9scale->isTicked(), m_rect))
        return false;
    // Every input is checked before anything is written.
    const qint32 id = requireLong(m_id);
    // This is the last step that can refuse, so name, scaling, transforms and ID are written after
    // it.
    if (!ApplyButtonProperty(*m_symbol))
        return false;
    const auto button = m_symbol->PropertyAs<clsPropertyButton>();
    button->setButtonName(m_name->text());
    button->setbl9Scale(m_9scale->isTicked());
    button->setScale9Rect(m_rect);
    putStateTransforms(*button);
    m_symbol->setID(id);
    m_symbol->setObjectName(m_linkage->txtObjectName()->text());
    return true;
}

// Lets the user edit one state's transform on the symbol at the given library position. Returns
// true if the editor was accepted, and leaves the working matrix as it was if the position has no
// symbol.
bool frmPropertyButton::EditButtonMatrix(std::shared_ptr<clsButtonMatrix> &working, qint32 position,
                                         const QString &caption)
{
    const SymbolPtr symbol = libraryItem(position);
    if (!symbol)
        return false;
    frmButtonMatrix editor(this);
    editor.setMatrixData(*working);
    editor.setSymbolData(symbol);
    editor.setWindowTitle(m_name->text() + QStringLiteral(" [") + caption + QStringLiteral("]"));
    runModal(editor);
    if (editor.blCancel())
        return false;
    const auto &result = editor.matrixData();
    // Only the position and the colour are taken over from the editor's result; other parts of the
    // working matrix stay.
    working->setTranslatePos(result->TranslatePos());
    result->fltEditColor->CopyTo(working->fltEditColor);
    return true;
}

// A state with its own symbol is edited on that symbol. Otherwise the up symbol stands in, and
// accepting the editor also selects it for the state: up row 0 becomes row 1 here. Cancelling
// leaves the list alone.
void frmPropertyButton::editMatrix(bool down)
{
    QComboBox *list = down ? m_down : m_over;
    std::shared_ptr<clsButtonMatrix> &working = down ? m_down_ : m_over_;
    const QString caption = down ? QStringLiteral("押下時") : QStringLiteral("マウスカーソル通過");
    if (list->currentIndex() >= 1) {
        EditButtonMatrix(working, list->currentData().toInt(), caption);
        return;
    }
    if (m_up->currentIndex() < 0)
        return;
    // Without a symbol of its own the state shows the up symbol in its new look.
    if (EditButtonMatrix(working, m_up->currentData().toInt(), caption))
        list->setCurrentIndex(m_up->currentIndex() + 1);
}

void frmPropertyButton::edit9Scale()
{
    if (m_up->currentIndex() < 0)
        return;
    const SymbolPtr up = libraryItem(m_up->currentData().toInt());
    const SymbolDefinition *def = up ? up->PropertyData() : nullptr;
    const qint32 w = def ? def->Width() : 0, h = def ? def->height() : 0;
    // A missing symbol also ends here, as its size is taken as 0, so the code below can use up
    // without a null test.
    if (w == 0 || h == 0) {
        MsgBox(QStringLiteral("サイズが不正です。\r\n設定できません。"), Msg::Exclamation);
        return;
    }
    // Stands in for the library when the dialog has none, because the calls below need a
    // reference.
    SymbolCollection none;
    SymbolCollection &library = m_colSymbol ? *m_colSymbol : none;
    const QString path = clsPropertySprite::PreviewPath();
    qint32 baseX = 0, baseY = 0;
    // A sprite renders its own preview and brings a base offset, converted from pixels to twips.
    // Other symbols are placed in a one-layer movie of their own size, with the offset left at 0.
    if (const auto sprite = up->PropertyAs<clsPropertySprite>()) {
        sprite->PreView(library, m_fontAdmin);
        baseX = sprite->baseX() * SwfTwipsPerPixel;
        baseY = sprite->baseY() * SwfTwipsPerPixel;
    } else {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(up);
        layer->Add(1);
        LayerCollection layers;
        layers.Add(layer);
        clsSWFAdmin movie;
        movie.FontAdmin = m_fontAdmin;
        // SWF measures in twips, 20 to the pixel, so a symbol 100 pixels wide gets a right edge of
        // 2000.
        movie.SetDimension(0, w * SwfTwipsPerPixel, 0, h * SwfTwipsPerPixel, 0);
        std::shared_ptr<PlaceObjectCollection> others;
        MakeEditSWF(movie, library, layers, 0, 1, toStoredPath(path), 1, -1, others, nullptr);
    }
    frm9ScaleEdit::EditGrid(this, w, h, baseX, baseY, path, m_rect);
}

// Builds a movie around a temporary button made from the current input, so neither the edited
// symbol nor the project changes, whatever the user does next.
void frmPropertyButton::preview()
{
    auto temporary = std::make_shared<clsSymbolData>();
    temporary->setEType(SymbolTypeCode::Button);
    if (!ApplyButtonProperty(*temporary))
        return;
    const auto button = temporary->PropertyAs<clsPropertyButton>();
    MainWindowServices *main = mainWindow();
    const qint32 w = main ? main->project().MainWidth() : button->Width();
    const qint32 h = main ? main->project().MainHeight() : button->height();
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(temporary);
    layer->Add(1);
    const auto span = layer->FastObject();
    // Centres the button on the stage: a 100 x 40 button on a 550 x 400 stage gets the offset 50,
    // 20 and the position 275, 200. The halves are integer divisions, so an odd size loses half a
    // pixel.
    if (const auto element = span ? span->Element() : nullptr) {
        element->setOffsetX(float(button->Width() / 2));
        element->setOffsetY(float(button->height() / 2));
        element->setX(float(w / 2));
        element->setY(float(h / 2));
    }
    putStateTransforms(*button);
    LayerCollection layers;
    layers.Add(layer);
    // The preview's library is a copy with the button appended: the
    // project's own library never holds the temporary symbol.
    SymbolCollection library;
    if (m_colSymbol)
        for (qint32 i = 1; i <= m_colSymbol->Count(); ++i)
            library.Add(m_colSymbol->Item(i));
    library.Add(temporary);
    // Library positions start at 1, so the count after adding is the button's own position: behind
    // 12 symbols it is 13.
    temporary->setIndex(library.Count());
    const QString path = PreviewPath();
    // An older preview must not be shown if the new movie does not get written.
    QFile::remove(path);
    const float rate = main ? main->project().ProjectFrameRate() : 24.0f;
    // Keeps the low 24 bits, the colour channels, and drops anything above them.
    const quint32 back = main ? main->canvasBackgroundColor() & 0xFFFFFF : WhiteBackground;
    MakeSWF(w * SwfTwipsPerPixel, h * SwfTwipsPerPixel, rate, library, layers, main ? main->project().inFontAdmin() : m_fontAdmin,
            toStoredPath(path), nullptr, false, qint32(back), nullptr, true, false);
    frmPreView view(this);
    view.setCanvasWidth(w);
    view.setCanvasHeight(h);
    view.LoadSwf(path);
    runModal(view);
}

} // namespace vantor
