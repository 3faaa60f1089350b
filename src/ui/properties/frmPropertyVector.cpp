/*
 * Edits one vector symbol or several at once, holding changes in the widgets and in working
 * definitions until OK writes them out. Filling the dialog picks m_work, whose size and shapes
 * serve the morph check and preview; browsing to another file replaces it with a fresh definition.
 * The free transformation is edited on m_ftCopy, made from the image file at first use, and
 * m_ftEdited records that the editor was accepted. On OK each symbol passes through
 * StoreToSymbols, where an index of -1, an empty text or a grey box mostly means "leave this value
 * alone". The edited symbol's index and the symbol collection must be set before filling, because
 * the morph list is built only once.
 */
#include "ui/properties/frmPropertyVector.h"
#include "foundation/LoadRefusal.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/RoundHalfEven.h"
#include "foundation/SettingKeys.h"
#include "foundation/ShellDialogs.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/MessageSink.h"
#include "swf/format/SWFTwips.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/options/frmPreView.h"
#include "ui/properties/CheckEditGroup.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/SymbolListText.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmFreeTransformation.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
// Limits are stored in fixed point with 256 standing for 1.0, so 640 is a limit of 2.5.
constexpr int MiterScale = 256;
// Row of the miter entry in m_join. Rows are stored directly as the join style, so the order of
// the items in the combo must not change.
constexpr int MiterJoin = 2;
constexpr quint32 WhiteBackground = 0xFFFFFF;
// Label and pattern each end in a null character, the pair form of a Windows file dialog filter.
const QString VectorFilter = QStringLiteral("ベクタ画像ファイル (*.swf;*.pdr;*.svg;*.svgz)") + QChar(0)
                             + QStringLiteral("*.swf;*.pdr;*.svg;*.svgz") + QChar(0);

using Corners = std::array<POINT, 4>;

// Returns the corners by value, so they can be compared as a whole and stay the same when the
// definition is later changed.
Corners cornersOf(const clsPropertyVector &def)
{
    return Corners{def.CornerPoint(0), def.CornerPoint(1), def.CornerPoint(2), def.CornerPoint(3)};
}

void setCorners(clsPropertyVector &def, const Corners &corners)
{
    for (int i = 0; i < 4; ++i)
        def.setCornerPoint(i, corners[i]);
}

// Corners 0 and 2 both at the origin were never set: such a transform leaves
// the shapes as they are, as the preview and the editor show them.
std::shared_ptr<clsVectorData> transformed(const std::shared_ptr<clsVectorData> &shapes, qint32 width, qint32 height,
                                           const Corners &corners)
{
    // Missing shapes come back as null, which callers can pass on. Corners 1 and 3 are not looked
    // at: a corner 2 away from the origin is enough to run the transformation.
    if (!shapes || (corners[0] == POINT{} && corners[2] == POINT{}))
        return shapes;
    // Definitions hold their size in pixels while the transformation takes twips, 20 to the pixel,
    // so a width of 100 is passed as 2000.
    return shapes->TransformVectorData(width * SwfTwipsPerPixel, height * SwfTwipsPerPixel, corners);
}

// The image read anew from its file; none when it cannot be read.
std::unique_ptr<clsVector> readImage(const QString &path)
{
    // Folds an empty path, a failed load, an image without shapes and a thrown VantorError into
    // one null result, so callers test only the pointer.
    if (path.isEmpty())
        return nullptr;
    auto image = std::make_unique<clsVector>();
    bool ok = false;
    try {
        ok = image->LoadFromFile(path) && image->inVector();
    } catch (const VantorError &) {
        ok = false;
    }
    return ok ? std::move(image) : nullptr;
}

} // namespace

// Builds the controls first and connects the signals last, so that the starting states set here
// run none of the handlers.
frmPropertyVector::frmPropertyVector(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("ベクタ画像のプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyVector"));
    m_fileName = new FileNameLabel(this);
    m_fileName->setMinimumWidth(300);
    m_browse = FileNameLabel::newBrowseButton(this);
    m_browse->setMaximumWidth(32);
    m_id = newIDBox();
    m_id->setMaximumWidth(72);

    m_morph = new TriCheckBox(QStringLiteral("モーフィングする"), this);
    m_morph->setObjectName(QStringLiteral("chkMorph"));
    m_morphGroup = new QGroupBox(this);
    m_morphGroup->setObjectName(QStringLiteral("picFraMorphID"));
    m_morphList = new QComboBox(m_morphGroup);
    m_morphList->setObjectName(QStringLiteral("cboMorphID"));
    SetComboDropHeight(m_morphList, ComboDropItems);
    UseSymbolListFont(m_morphList);
    m_morphCheck = new QPushButton(QStringLiteral("正当性チェック"), m_morphGroup);
    m_morphCheck->setObjectName(QStringLiteral("cmdMorphCheck"));
    m_verdict = new QLabel(m_morphGroup);
    m_verdict->setObjectName(QStringLiteral("lblMorphCheck"));
    m_morphPreview = new QPushButton(QStringLiteral("プレビュー"), m_morphGroup);
    m_morphPreview->setObjectName(QStringLiteral("cmdMorphPreview"));
    m_divide = new TriCheckBox(QStringLiteral("線と塗りを正しく表示する"), m_morphGroup);
    m_divide->setObjectName(QStringLiteral("chkDivide"));
    auto *note = new QLabel(QStringLiteral("（swfファイルのサイズが大きくなります）"), m_morphGroup);
    note->setObjectName(QStringLiteral("Label1"));
    auto *morphGrid = new QGridLayout(m_morphGroup);
    morphGrid->addWidget(new QLabel(QStringLiteral("モーフィング対象ID："), m_morphGroup), 0, 0);
    morphGrid->addWidget(m_morphList, 0, 1, 1, 2);
    morphGrid->addWidget(m_morphCheck, 1, 0);
    morphGrid->addWidget(m_verdict, 1, 1);
    morphGrid->addWidget(m_morphPreview, 1, 2);
    morphGrid->addWidget(m_divide, 2, 0, 1, 3);
    morphGrid->addWidget(note, 3, 0, 1, 3);

    const CheckEditGroup freeTrans(this, QStringLiteral("自由変形"), QStringLiteral("picFraFreeTrans"),
                                   QStringLiteral("自由変形する"), QStringLiteral("chkFreeTrans"),
                                   QStringLiteral("cmdFreeTrans"));
    QGroupBox *ftGroup = freeTrans.group;
    m_freeTrans = freeTrans.check;
    m_freeTransEdit = freeTrans.edit;

    m_lineOption = new TriCheckBox(QStringLiteral("線の属性を変更する(SWF8以降)"), this);
    m_lineOption->setObjectName(QStringLiteral("chkLineOption"));
    m_lineGroup = new QGroupBox(this);
    m_lineGroup->setObjectName(QStringLiteral("picFraLineOption"));
    m_cap = new QComboBox(m_lineGroup);
    m_cap->setObjectName(QStringLiteral("cboCap"));
    m_cap->addItems({QStringLiteral("丸型"), QStringLiteral("なし"), QStringLiteral("直線型")});
    m_join = new QComboBox(m_lineGroup);
    m_join->setObjectName(QStringLiteral("cboJoin"));
    m_join->addItems({QStringLiteral("丸型"), QStringLiteral("ベベル"), QStringLiteral("マイター")});
    m_miter = newNumBox(QStringLiteral("txtMiterLimit"), 2, 1.0f, 100.0f, m_lineGroup);
    m_miter->setMaximumWidth(72);
    // Starts disabled; the join handler below enables it when a miter join is selected, which also
    // happens when setSymbolData fills in such a join.
    m_miter->setEnabled(false);
    m_pixelHinting = new TriCheckBox(QStringLiteral("アンカー位置をピクセル位置にフィットさせる"), m_lineGroup);
    m_pixelHinting->setObjectName(QStringLiteral("chkPixelHinting"));
    m_noLineScale = new TriCheckBox(QStringLiteral("拡大/縮小時に線幅を変更しない"), m_lineGroup);
    m_noLineScale->setObjectName(QStringLiteral("chkNoLineScale"));
    auto *lineGrid = new QGridLayout(m_lineGroup);
    lineGrid->addWidget(new QLabel(QStringLiteral("線端："), m_lineGroup), 0, 0);
    lineGrid->addWidget(m_cap, 0, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("結合："), m_lineGroup), 1, 0);
    lineGrid->addWidget(m_join, 1, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("制限値："), m_lineGroup), 1, 2);
    lineGrid->addWidget(m_miter, 1, 3);
    lineGrid->addWidget(m_pixelHinting, 2, 0, 1, 4);
    lineGrid->addWidget(m_noLineScale, 3, 0, 1, 4);
    // Adding items to an empty combo selects the first one. Back at -1 it shows no choice, which
    // the storing code takes as nothing to write.
    for (QComboBox *combo : {m_cap, m_join})
        combo->setCurrentIndex(-1);

    m_linkage = new LinkageGroup(QStringLiteral("空欄時は「ファイル名」が識別子になります"), this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("ID："), this));
    idRow->addWidget(m_id);
    idRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(idRow);
    layout->addWidget(m_morph);
    layout->addWidget(m_morphGroup);
    layout->addWidget(ftGroup);
    layout->addWidget(m_lineOption);
    layout->addWidget(m_lineGroup);
    layout->addWidget(m_linkage);
    layout->addLayout(buttonRow());
    // Ties the dialog's size to the layout, so it grows and shrinks as the morph and line groups
    // are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Buttons in a Qt dialog are auto-default, so Enter could otherwise start the check or the
    // preview.
    for (QPushButton *b : {m_morphCheck, m_morphPreview})
        b->setAutoDefault(false);
    m_morphCheck->setEnabled(false);
    m_morphPreview->setEnabled(false);
    m_morphGroup->hide();
    m_lineGroup->hide();

    // Only a full tick shows the group; the grey state of a mixed selection keeps it hidden.
    connect(m_morph, &TriCheckBox::valueChanged, this, [this](int v) { m_morphGroup->setVisible(v == TriCheckBox::Checked); });
    connect(m_lineOption, &TriCheckBox::valueChanged, this,
            [this](int v) { m_lineGroup->setVisible(v == TriCheckBox::Checked); });
    connect(m_join, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Once a miter join enabled the limit, it stays enabled.
        if (index == MiterJoin)
            m_miter->setEnabled(true);
    });
    connect(m_morphList, &QComboBox::currentIndexChanged, this, [this] { onMorphChosen(); });
    // Passes the text through the stored form, so the box shows what will be kept: "1.999" is
    // rounded to 2.00, becomes 512 and is shown as "2". An empty box stays empty, since that means
    // no limit is to be written.
    connect(controllerOf(m_miter), &clsNumTextBox::Validate, this, [this](bool &) {
        if (!m_miter->text().isEmpty())
            m_miter->setText(MiterText(MiterValue(m_miter->text())));
    });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdBrowse_Click()"), [this] { browse(); }); });
    connect(m_freeTransEdit, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdFreeTrans_Click()"), [this] { editFreeTransformation(); }); });
    connect(m_morphCheck, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdMorphCheck_Click()"), [this] { checkMorph(); }); });
    connect(m_morphPreview, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdMorphPreview_Click()"), [this] { previewMorph(); }); });
}

QString frmPropertyVector::MiterText(qint32 miterLimit)
{
    // Rounds to two decimals, then goes through a number to drop trailing zeros: 333 / 256 =
    // 1.3008 gives "1.30" and is shown as "1.3".
    const QString fixed = QString::number(double(miterLimit) / MiterScale, 'f', 2);
    return vb::CStr(fixed.toFloat());
}

// Text that is no number gives 0 instead of an error. Otherwise the value is cut to two decimals
// before scaling: "1.3" gives 332.8, stored as 333, which MiterText shows as "1.3" again.
qint32 frmPropertyVector::MiterValue(const QString &text)
{
    float limit = 0;
    try {
        limit = vb::CSng(text);
    } catch (const VantorError &) {
        return 0;
    }
    const QString rounded = QString::number(double(limit), 'f', 2);
    return RoundHalfEvenInt32(double(rounded.toFloat()) * MiterScale);
}

// Halves go to the even number: 12.5 becomes 12 and 13.5 becomes 14. The preview movie runs at
// this whole rate.
void frmPropertyVector::setMorphFPS(float fps) { m_morphFPS = RoundHalfEvenInt32(fps); }

void frmPropertyVector::fillMorphList()
{
    // The list leaves out the edited symbol, which is known only now.
    if (m_listFilled || !m_colSymbol)
        return;
    // Set only once a collection is there, so a call that came too early does not prevent a later
    // one from filling the list.
    m_listFilled = true;
    // The first item added selects itself and would run onMorphChosen while the dialog is half
    // filled.
    const QSignalBlocker quiet(m_morphList);
    // Positions count from 1 and are kept as item data. Rows skip other symbol kinds and the
    // edited symbol, so a target must be read from the item data, never from the row number.
    for (qint32 pos = 1; pos <= m_colSymbol->Count(); ++pos) {
        const SymbolPtr s = AsSymbolData(m_colSymbol->Item(pos));
        if (!s || s->eType() != SymbolTypeCode::Vector || pos == m_index)
            continue;
        m_morphList->addItem(SymbolListTextShort(*s), pos);
    }
    m_morphList->setCurrentIndex(-1);
}

// The symbol must not be null. One without a vector definition gets only its file name, ID and
// linkage shown.
void frmPropertyVector::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    fillMorphList();
    // Not a copy but the symbol's own definition, so nothing in the dialog may write through
    // m_work. previewMorph also relies on this, comparing the pointers to tell whether another
    // file was chosen.
    m_work = m_symbol->PropertyAs<clsPropertyVector>();
    m_fileName->setPath(m_symbol->FilePathName());
    m_id->setText(QString::number(m_symbol->ID()));
    m_linkage->fill(*m_symbol);
    if (!m_work)
        return;
    m_workCorners = cornersOf(*m_work);
    // An index of 0 means no target. The selection must follow the file name and m_work, because
    // it runs onMorphChosen, which enables the check button only when both are present.
    if (m_work->MorphIndex() != 0) {
        SelectComboItemByData(m_morphList, m_work->MorphIndex());
        m_morph->setValue(TriCheckBox::Checked);
    } else {
        m_morph->setValue(TriCheckBox::Unchecked);
    }
    m_freeTrans->setTicked(m_work->blFreeTrans());
    m_divide->setTicked(m_work->blDivide());
    m_lineOption->setTicked(m_work->blLineOption());
    m_noLineScale->setTicked(m_work->blNoLineScale());
    m_pixelHinting->setTicked(m_work->blPixelHinting());
    m_cap->setCurrentIndex(m_work->CapStyle());
    m_join->setCurrentIndex(m_work->JoinStyle());
    m_miter->setText(MiterText(m_work->MiterLimit()));
    acceptShownNumbers();
}

void frmPropertyVector::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    fillMorphList();
    const int n = int(symbols.size());
    std::shared_ptr<clsPropertyVector> first;
    SymbolPtr firstSymbol;
    // The first symbol with a vector definition is the baseline for the comparison. If there is
    // none, the vector controls stay as they were built.
    for (const auto &s : symbols)
        if ((first = s->PropertyAs<clsPropertyVector>())) {
            firstSymbol = s;
            break;
        }
    if (!first)
        return;
    // These start as the baseline's values and turn into a "mixed" mark at the first difference:
    // an empty path, -1, or 0 for the miter limit. The mark then lasts: limits 1024, 512, 1024
    // give 0 at the second symbol, and the third differs from 0 again.
    QString path = firstSymbol->FilePathName();
    qint32 morphIndex = first->MorphIndex();
    const Corners corners = cornersOf(*first);
    qint32 cap = first->CapStyle(), join = first->JoinStyle(), miter = first->MiterLimit();
    int morphs = 0, divides = 0, freeTrans = 0, lines = 0, noScale = 0, hinting = 0;
    bool cornersEqual = true;
    for (const auto &s : symbols) {
        const auto def = s->PropertyAs<clsPropertyVector>();
        if (!def)
            continue;
        if (s->FilePathName() != firstSymbol->FilePathName())
            path.clear();
        if (def->MorphIndex() != morphIndex)
            morphIndex = -1;
        // The flags are added as 0 or 1, giving the number of symbols that have each one set.
        morphs += def->MorphIndex() != 0;
        divides += def->blDivide();
        freeTrans += def->blFreeTrans();
        lines += def->blLineOption();
        noScale += def->blNoLineScale();
        hinting += def->blPixelHinting();
        cornersEqual = cornersEqual && cornersOf(*def) == corners;
        if (def->CapStyle() != cap)
            cap = -1;
        if (def->JoinStyle() != join)
            join = -1;
        if (def->MiterLimit() != miter)
            miter = 0;
    }
    m_fileName->setPath(path);
    SetMultiCheck(m_morph, morphs, n);
    // Above 0 means one target shared by all the definitions; -1 marks differing targets and 0
    // none, and neither selects a row.
    if (morphIndex > 0) {
        SelectComboItemByData(m_morphList, morphIndex);
        m_morph->setValue(TriCheckBox::Checked);
    }
    SetMultiCheck(m_divide, divides, n);
    SetMultiCheck(m_freeTrans, freeTrans, n);
    m_linkage->fillMulti(symbols);
    m_id->clear();
    // ID and object name belong to a single symbol, and store() writes them only in that mode.
    m_id->setEnabled(false);
    m_linkage->txtObjectName()->setEnabled(false);
    // Only a common file gives one image to check or transform. Without it m_work stays null,
    // which keeps the morph check off, and the editor button is disabled until browse() loads a
    // file for all.
    if (!path.isEmpty()) {
        m_work = first;
        // Differing corners fall back to the origin, the "never set" state, so the editor favours
        // no symbol's transformation.
        m_workCorners = cornersEqual ? corners : Corners{};
    } else {
        m_work.reset();
        m_freeTransEdit->setEnabled(false);
    }
    SetMultiCheck(m_lineOption, lines, n);
    SetMultiCheck(m_noLineScale, noScale, n);
    SetMultiCheck(m_pixelHinting, hinting, n);
    m_cap->setCurrentIndex(cap >= 0 ? cap : -1);
    m_join->setCurrentIndex(join >= 0 ? join : -1);
    // An empty box stands for mixed limits, and StoreToSymbols then leaves each symbol's own.
    m_miter->setText(miter != 0 ? MiterText(miter) : QString());
    acceptShownNumbers();
}

void frmPropertyVector::onMorphChosen()
{
    m_morphCheck->setEnabled(!m_fileName->path().isEmpty() && m_work && m_morphList->currentIndex() >= 0);
    // The verdict was about the previous target. previewMorph reads this label as its permission
    // to run, so a stale text would let an unchecked pair through.
    m_verdict->clear();
    m_morphPreview->setEnabled(false);
}

bool frmPropertyVector::LoadVectorFile(const QString &path)
{
    // The dialog takes no input while the importer runs.
    setEnabled(false);
    const std::unique_ptr<clsVector> image = readImage(path);
    setEnabled(true);
    if (!image)
        return false;
    // A failed load has returned by now with the dialog's state untouched. The new object also
    // makes m_work differ from the symbol's definition, which is how previewMorph recognises a new
    // file.
    auto def = std::make_shared<clsPropertyVector>();
    def->setWidth(image->Width());
    def->setHeight(image->height());
    def->setInVector(image->inVector());
    m_work = def;
    // Corners and edited copy belonged to the former image. Dropping the copy makes the next
    // opening of the editor read the new file.
    m_workCorners = Corners{};
    m_ftCopy.reset();
    m_ftEdited = false;
    // Deselecting runs onMorphChosen only if a row was selected; with the index already at -1 no
    // signal comes, so the buttons are disabled here as well.
    m_morphList->setCurrentIndex(-1);
    m_morphCheck->setEnabled(false);
    m_morphPreview->setEnabled(false);
    m_freeTrans->setValue(TriCheckBox::Unchecked);
    return true;
}

void frmPropertyVector::browse()
{
    const QString path = ShowOpenFileDialog(this, VectorFilter, m_fileName->path(), QString(), QString(), 0, 0);
    if (path.isEmpty())
        return;
    if (!LoadVectorFile(path)) {
        MsgBox(TakeLoadFailureText(path), Msg::Critical, QStringLiteral("読み込みエラー"));
        return;
    }
    // Set only after a successful load, because the editor, the preview and the storing code all
    // read the image again from this path.
    m_fileName->setPath(path);
    // Mixed files had disabled the button; the newly chosen file is now common to all the symbols.
    m_freeTransEdit->setEnabled(true);
}

void frmPropertyVector::applyLineOptions(clsPropertyVector &target) const
{
    // Runs before each opening of the editor, so its copy carries the line settings now shown.
    // With the option off, the copy's remaining line values are left as they are.
    target.setblLineOption(m_lineOption->isTicked());
    if (!target.blLineOption())
        return;
    target.setblNoLineScale(m_noLineScale->isTicked());
    target.setblPixelHinting(m_pixelHinting->isTicked());
    if (m_cap->currentIndex() >= 0)
        target.setCapStyle(m_cap->currentIndex());
    if (m_join->currentIndex() >= 0)
        target.setJoinStyle(m_join->currentIndex());
    if (!m_miter->text().isEmpty())
        target.setMiterLimit(MiterValue(m_miter->text()));
}

void frmPropertyVector::editFreeTransformation()
{
    // The copy is kept between openings, so a second visit goes on from the first. Its shapes come
    // from the file and not from m_work, whose shapes may already be transformed and would be
    // transformed twice.
    if (!m_ftCopy) {
        const std::unique_ptr<clsVector> image = readImage(m_fileName->path());
        // A file that cannot be read opens no editor.
        if (!image)
            return;
        m_ftCopy = std::make_shared<clsPropertyVector>();
        m_ftCopy->setWidth(image->Width());
        m_ftCopy->setHeight(image->height());
        m_ftCopy->setInVector(image->inVector());
        setCorners(*m_ftCopy, m_workCorners);
    }
    applyLineOptions(*m_ftCopy);
    frmFreeTransformation editor(this);
    editor.setInPropertyVector(m_ftCopy);
    runModal(editor);
    // Once accepted, the edit counts until another file is loaded; cancelling a later visit does
    // not take the flag back.
    if (!editor.blCancel())
        m_ftEdited = true;
}

void frmPropertyVector::checkMorph()
{
    m_morphPreview->setEnabled(false);
    if (!m_colSymbol || !m_work || m_morphList->currentIndex() < 0)
        return;
    const qint32 pos = m_morphList->currentData().toInt();
    // Item data of 0 or a position beyond the collection names no symbol.
    if (pos < 1 || pos > m_colSymbol->Count())
        return;
    const SymbolPtr target = AsSymbolData(m_colSymbol->Item(pos));
    const auto targetDef = target ? target->PropertyAs<clsPropertyVector>() : nullptr;
    if (!targetDef)
        return;
    const qint32 verdict = m_work->CheckMorph(*targetDef);
    m_verdict->setText(clsPropertyVector::MorphCheckText(verdict));
    // The preview is built from m_symbol, the single edited symbol, so a selection of several gets
    // only the verdict.
    if (verdict == clsPropertyVector::MorphPossible && !isMultiSelection())
        m_morphPreview->setEnabled(true);
}

void frmPropertyVector::previewMorph()
{
    if (!m_symbol || !m_work || !m_colSymbol
        || m_verdict->text() != clsPropertyVector::MorphCheckText(clsPropertyVector::MorphPossible))
        return;
    // The preview's path, shapes and morph target are set on a copy of the symbol, not on the
    // symbol being edited.
    const SymbolPtr copy = m_symbol->Copy();
    const auto def = copy->PropertyAs<clsPropertyVector>();
    if (!def)
        return;
    copy->setFilePathName(m_fileName->path());
    // The preview starts from the working definition: after another file was
    // chosen, the shapes are the new file's, never the symbol's old ones.
    const bool newFile = m_work != m_symbol->PropertyAs<clsPropertyVector>();
    // If none of these holds, the copied definition already has the right shapes and the file need
    // not be read.
    const bool changed = m_work->blFreeTrans() != m_freeTrans->isTicked() || m_ftEdited || newFile;
    if (changed) {
        std::shared_ptr<clsVectorData> shapes;
        std::shared_ptr<clsPropertyVector> cornerSource;
        if (m_ftCopy) {
            shapes = m_ftCopy->inVector();
            cornerSource = m_ftCopy;
        } else {
            const std::unique_ptr<clsVector> image = readImage(m_fileName->path());
            // The fallback is limited to a new file because LoadVectorFile stored those shapes
            // untransformed. The symbol's own may already carry a transformation, so for them an
            // unreadable file ends in the error below.
            shapes = image ? image->inVector() : (newFile ? m_work->inVector() : nullptr);
            cornerSource = m_work;
        }
        if (!shapes)
            throw VantorError(ErrNo::FileNotFound, QStringLiteral("frmPropertyVector"),
                              QStringLiteral("ファイルの読み込みに失敗しました。"));
        def->setWidth(cornerSource->Width());
        def->setHeight(cornerSource->height());
        def->setInVector(m_freeTrans->isTicked()
                             ? transformed(shapes, cornerSource->Width(), cornerSource->height(), cornersOf(*cornerSource))
                             : shapes);
    }
    def->setblDivide(m_divide->isTicked());
    def->setMorphSymbol(m_colSymbol->Item(m_morphList->currentData().toInt()));

    SymbolCollection library;
    library.Add(copy);
    // Matches the copy's position as the only entry of the preview's library, where counting
    // starts at 1.
    copy->setIndex(1);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(copy);
    // The morph spans the whole preview. With 20 frames, objects are added at 1 and 20, and the
    // tweened span ends at 19, just before the second.
    const qint32 frames = GetMorphFrames();
    layer->Add(1);
    layer->Add(frames);
    if (const auto span = layer->FastObject()) {
        span->setBlTween(true);
        span->setEndFrame(frames - 1);
    }
    LayerCollection layers;
    layers.Add(layer);
    const MainWindowServices *main = mainWindow();
    const quint32 back = main ? main->canvasBackgroundColor() : WhiteBackground;
    const QString path = clsPropertyVector::PreviewPath();
    // Removes the previous preview first, so an old movie cannot be shown in place of the new one.
    QFile::remove(path);
    MakeSWF(m_work->Width() * SwfTwipsPerPixel, m_work->height() * SwfTwipsPerPixel, float(m_morphFPS), library, layers, nullptr,
            toStoredPath(path),
            nullptr, false, qint32(back), nullptr, true, false);
    frmPreView preview(this);
    preview.setCanvasWidth(m_work->Width());
    preview.setCanvasHeight(m_work->height());
    preview.LoadSwf(path);
    runModal(preview);
}

// Brings corners, size, flag and shapes of one definition into line with the box. Shapes are
// always derived from untransformed ones, taken from the file or from m_ftCopy, so repeated edits
// do not pile up.
void frmPropertyVector::applyFreeTransform(clsSymbolData &symbol, clsPropertyVector &def, bool fileChanged)
{
    const int choice = m_freeTrans->value();
    // Grey means that the symbols differ, so the flag itself is not written. Without an accepted
    // edit or a new file, nothing changes at all.
    if (choice == TriCheckBox::Grey) {
        if (m_ftEdited && m_ftCopy) {
            // Corners and size go in first, because the transformation below reads them back from
            // def.
            setCorners(def, cornersOf(*m_ftCopy));
            def.setWidth(m_ftCopy->Width());
            def.setHeight(m_ftCopy->height());
            // Each symbol keeps its own flag, and its shapes follow it.
            def.setInVector(def.blFreeTrans() ? transformed(m_ftCopy->inVector(), def.Width(), def.height(), cornersOf(def))
                                              : m_ftCopy->inVector());
        } else if (fileChanged) {
            // A new common file: the new shapes, under each symbol's own corners.
            if (const std::unique_ptr<clsVector> image = readImage(symbol.FilePathName())) {
                def.setWidth(image->Width());
                def.setHeight(image->height());
                def.setInVector(def.blFreeTrans()
                                    ? transformed(image->inVector(), def.Width(), def.height(), cornersOf(def))
                                    : image->inVector());
            }
        }
        return;
    }
    const bool on = choice == TriCheckBox::Checked;
    std::shared_ptr<clsVectorData> shapes;
    // With several symbols, each one's own file is read again whether or not its flag changes, as
    // the files may differ. If it cannot be read, shapes stays null and the flag and shapes are
    // kept.
    if (isMultiSelection()) {
        if (const std::unique_ptr<clsVector> image = readImage(symbol.FilePathName())) {
            shapes = image->inVector();
            def.setWidth(image->Width());
            def.setHeight(image->height());
        }
        if (m_ftEdited && m_ftCopy)
            setCorners(def, cornersOf(*m_ftCopy));
    } else if (def.blFreeTrans() != on || m_ftEdited || fileChanged) {
        // Without an editor copy the shapes come from the file and the symbol keeps its corners.
        // Unticking a transformed symbol lands here: the flag differs from the box, and the
        // untransformed image is put back.
        if (!m_ftCopy) {
            if (const std::unique_ptr<clsVector> image = readImage(symbol.FilePathName())) {
                shapes = image->inVector();
                def.setWidth(image->Width());
                def.setHeight(image->height());
            }
        } else {
            // A cancelled editor leaves a copy behind without the edited flag: its shapes save
            // reading the file, but its corners are not taken.
            if (m_ftEdited)
                setCorners(def, cornersOf(*m_ftCopy));
            shapes = m_ftCopy->inVector();
            def.setWidth(m_ftCopy->Width());
            def.setHeight(m_ftCopy->height());
        }
    }
    // Null means that nothing changed or the file could not be read. Leaving before the flag is
    // written keeps flag and shapes in step.
    if (!shapes)
        return;
    def.setblFreeTrans(on);
    def.setInVector(on ? transformed(shapes, def.Width(), def.height(), cornersOf(def)) : shapes);
}

void frmPropertyVector::StoreToSymbols(clsSymbolData &symbol)
{
    const auto def = symbol.PropertyAs<clsPropertyVector>();
    if (!def)
        return;
    const QString shown = m_fileName->path();
    // An empty label stands for differing files, and each symbol then keeps its own.
    const bool fileChanged = !shown.isEmpty() && shown != symbol.FilePathName();
    // Must come before applyFreeTransform, which reads the image from the symbol's path.
    if (fileChanged)
        symbol.setFilePathName(shown);
    if (m_morph->isTicked()) {
        if (m_morphList->currentIndex() >= 0) {
            const qint32 pos = m_morphList->currentData().toInt();
            // No symbol becomes its own target. With several edited, the chosen one may be among
            // them: target 3 for symbols 2, 3 and 4 is given to 2 and 4, while 3 gets none.
            def->setMorphSymbol(pos != symbol.Index() && m_colSymbol ? m_colSymbol->Item(pos) : nullptr);
        } else if (!isMultiSelection()) {
            def->setMorphSymbol(nullptr);
        }
    } else if (m_morph->value() == TriCheckBox::Unchecked) {
        // Only a clear "off" removes the target; a grey box falls through both branches and leaves
        // each symbol's own.
        def->setMorphSymbol(nullptr);
    }
    applyFreeTransform(symbol, *def, fileChanged);
    if (!m_divide->isGrey())
        def->setblDivide(m_divide->isTicked());
    if (!m_lineOption->isGrey())
        def->setblLineOption(m_lineOption->isTicked());
    if (!m_noLineScale->isGrey())
        def->setblNoLineScale(m_noLineScale->isTicked());
    if (!m_pixelHinting->isGrey())
        def->setblPixelHinting(m_pixelHinting->isTicked());
    if (m_cap->currentIndex() >= 0)
        def->setCapStyle(m_cap->currentIndex());
    if (m_join->currentIndex() >= 0) {
        def->setJoinStyle(m_join->currentIndex());
        if (!m_miter->text().isEmpty())
            def->setMiterLimit(MiterValue(m_miter->text()));
    }
    m_linkage->store(symbol, false);
}

bool frmPropertyVector::store()
{
    if (isMultiSelection()) {
        for (const auto &symbol : m_symbols)
            StoreToSymbols(*symbol);
        return true;
    }
    // Read before anything is written, so a failure over the ID leaves the symbol unchanged.
    const qint32 id = requireLong(m_id);
    StoreToSymbols(*m_symbol);
    m_symbol->setID(id);
    m_symbol->setObjectName(m_linkage->txtObjectName()->text());
    return true;
}

} // namespace vantor
