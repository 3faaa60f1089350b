/*
 * Edits one effect element in place: the controls write each change straight into m_element, while
 * m_copy keeps the state from before and done() copies it back when the dialog is cancelled. The
 * constructor reads the effect templates from disk, and setInObjText must then bind an element
 * before the dialog is shown, because several handlers hold back their writes while it is hidden.
 * The choice of kind and SWF version fills the effect list, and the chosen effect supplies the
 * parameters shown in the grid. One editor at a time lies over the grid's value cell, and the
 * preview builds a temporary movie from the edited layer.
 */
#include "ui/filters/frmEfPrmEdit.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LoadEffectFile.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"
#include "ui/controls/ComboHelpers.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsUpDown.h"
#include "ui/filters/EffectPreviewProject.h"
#include "ui/options/frmPreView.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <limits>

namespace vantor {

namespace {

// One numbering serves the folder names, the radio buttons, m_templates and the element's
// EffectType, so a change of order has to be made in all of them.
constexpr int kKindIn = 0, kKindOut = 1, kKindLoop = 2;
const char *const kKindFolders[3] = {"in", "out", "loop"};
constexpr int kGridTop = 214;
constexpr int kRowHeight = 17;
// Shared by the scroll bar and the frames box, so a value that fits one fits the other.
constexpr int kMaxPreviewFrames = 999;
const QString kPreviewFile = QStringLiteral("EffectPrev.swf");
// Told when the layer being edited holds no symbol or no selected span.
const QString kNoPreviewObject =
    QStringLiteral("プレビューを作成できません。\r\n編集中のレイヤーに選択されたオブジェクトがありません。");

PictureBox *groupBox(QWidget *parent, const QRect &r)
{
    auto *p = new PictureBox(parent);
    p->setScaleMode(PictureBox::Scale::Pixels);
    p->setGeometry(r);
    return p;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 21);
    return l;
}

QLineEdit *numberEdit(QWidget *parent, const QString &name, int x, int y, int w)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 21);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

frmEfPrmEdit::frmEfPrmEdit(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmEfPrmEdit"));
    setWindowTitle(QStringLiteral("エフェクト編集"));
    resize(640, 420);
    // The height leaves room under the fixed controls for one grid row: 214 + 16 + 17 + 1 = 248.
    // layoutGrid uses the same smallest grid height.
    setMinimumSize(640, kGridTop + 16 + kRowHeight + 1);

    // The effect: kind, version filter, template, letter-by-letter spread.
    m_fraEffectBox = groupBox(this, QRect(8, 4, 440, 204));
    m_fraEffect = std::make_unique<clsFrame>();
    m_fraEffect->setPictureBox(m_fraEffectBox);
    m_fraEffect->setCaption(QStringLiteral("エフェクト"));
    const QString kinds[3] = {QStringLiteral("登場"), QStringLiteral("消失"), QStringLiteral("繰り返し")};
    auto *kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_optKind[std::size_t(i)] = new QRadioButton(kinds[i], m_fraEffectBox);
        m_optKind[std::size_t(i)]->setObjectName(QStringLiteral("optEffectInOut%1").arg(i));
        m_optKind[std::size_t(i)]->setGeometry(12 + i * 80, 22, 78, 22);
        kindGroup->addButton(m_optKind[std::size_t(i)]);
        // clicked comes only from the user and not from setChecked, so code that sets a button,
        // such as setInObjText, calls onKindClick itself.
        connect(m_optKind[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { guarded(QStringLiteral("Sub optEffectInOut_Click()"), [&] { onKindClick(i); }); });
    }
    // Gives currentKind() a definite answer before an element is bound.
    m_optKind[0]->setChecked(true);
    auto *swfGroup = new QButtonGroup(this);
    const std::pair<int, const char *> versions[] = {{8, "SWF8"}, {7, "SWF7"}, {6, "SWF6"}, {4, "SWF4"}, {0, "全て"}};
    int x = 12;
    for (auto [v, caption] : versions) {
        auto *o = new QRadioButton(QString::fromUtf8(caption), m_fraEffectBox);
        o->setObjectName(QStringLiteral("optSWF%1").arg(v));
        o->setGeometry(x, 46, 64, 22);
        x += 66;
        swfGroup->addButton(o);
        m_optSWF.emplace_back(v, o);
        // A new version filter takes the same path as a new kind: the list is refilled with
        // nothing selected, and in the visible dialog the element's effect name and parameters are
        // cleared with it.
        connect(o, &QRadioButton::clicked, this,
                [this] { guarded(QStringLiteral("Sub optSWF_Click()"), [this] { onKindClick(currentKind()); }); });
    }
    // Version 0 lets every title through, so the element's own effect can be found in the list
    // when it is bound.
    optSWF(0)->setChecked(true);
    m_cboEffect = new QComboBox(m_fraEffectBox);
    m_cboEffect->setObjectName(QStringLiteral("cboEffect"));
    m_cboEffect->setGeometry(12, 72, 416, 22);
    SetComboDropHeight(m_cboEffect, ComboDropItems);
    // activated is raised by the user's choice alone; filling the list or setting its index in
    // code does not come here.
    connect(m_cboEffect, &QComboBox::activated, this,
            [this] { guarded(QStringLiteral("Sub cboEffect_Click()"), [this] { onEffectChosen(); }); });
    label(m_fraEffectBox, QStringLiteral("作者："), 12, 100, 40);
    m_lblAuthor = label(m_fraEffectBox, QString(), 54, 100, 374);
    m_lblAuthor->setObjectName(QStringLiteral("lblEfAuthor"));
    m_lblComment = label(m_fraEffectBox, QString(), 12, 122, 416);
    m_lblComment->setObjectName(QStringLiteral("lblEfComment"));
    m_lblComment->setWordWrap(true);
    m_lblComment->resize(416, 36);
    m_lblComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_chkApplyOne = new QCheckBox(QStringLiteral("1文字毎"), m_fraEffectBox);
    m_chkApplyOne->setObjectName(QStringLiteral("chkEfApplyOne"));
    m_chkApplyOne->setGeometry(12, 170, 82, 22);
    connect(m_chkApplyOne, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkEfApplyOne_Click()"), [this] { onApplyOneClick(); }); });
    label(m_fraEffectBox, QStringLiteral("間隔："), 96, 170, 40);
    m_txtInterval = numberEdit(m_fraEffectBox, QStringLiteral("txtEfInterval"), 136, 170, 44);
    label(m_fraEffectBox, QStringLiteral("順序："), 186, 170, 40);
    m_cboIntervalType = new QComboBox(m_fraEffectBox);
    m_cboIntervalType->setObjectName(QStringLiteral("cboEfIntervalType"));
    m_cboIntervalType->setGeometry(226, 170, 84, 22);
    // The position in this list is the number stored as EfIntervalType, so the order of the items
    // must not change.
    m_cboIntervalType->addItems({QStringLiteral("左から"), QStringLiteral("右から"), QStringLiteral("中から"),
                                 QStringLiteral("端から"), QStringLiteral("ﾗﾝﾀﾞﾑ")});
    connect(m_cboIntervalType, &QComboBox::activated, this, [this](int index) {
        guarded(QStringLiteral("Sub cboEfIntervalType_Click()"), [&] {
            if (m_element)
                m_element->setEfIntervalType(index);
        });
    });
    m_chkAllStop = new QCheckBox(QStringLiteral("終了を揃える"), m_fraEffectBox);
    m_chkAllStop->setObjectName(QStringLiteral("chkEfAllStop"));
    m_chkAllStop->setGeometry(318, 170, 116, 22);
    connect(m_chkAllStop, &QCheckBox::clicked, this, [this](bool on) {
        if (m_element)
            m_element->setBlAllStop(on);
    });
    // Lies on the same spot as the check box above it. followKind shows the frame count for the
    // repeating kind and the check box for the other two.
    m_lblLoopFrames = label(m_fraEffectBox, QStringLiteral("フレーム数："), 318, 170, 72);
    m_txtLoopFrames = numberEdit(m_fraEffectBox, QStringLiteral("txtLoopFrames"), 390, 170, 44);
    m_txtInterval->installEventFilter(this);
    m_txtLoopFrames->installEventFilter(this);

    m_ntxtInterval = new clsNumTextBox(this);
    m_ntxtInterval->setTextObject(m_txtInterval);
    m_ntxtInterval->setMode(0);
    m_ntxtInterval->setMin(0);
    m_ntxtInterval->setMax(1000);
    // An empty box writes nothing. setInObjText leaves it empty when the element does not allow
    // the letter-by-letter setting, and the element's stored interval must survive that.
    connect(m_ntxtInterval, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtEfInterval_Validate()"), [this] {
            if (m_element && !m_txtInterval->text().isEmpty())
                m_element->setEffectInterval(vb::CLng(m_txtInterval->text()));
        });
    });
    m_ntxtLoopFrames = new clsNumTextBox(this);
    m_ntxtLoopFrames->setTextObject(m_txtLoopFrames);
    m_ntxtLoopFrames->setMode(0);
    m_ntxtLoopFrames->setMin(1);
    m_ntxtLoopFrames->setMax(9999);
    // The frame count goes into the element's EffectFrames, again only when something is typed.
    connect(m_ntxtLoopFrames, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtLoopFrames_Validate()"), [this] {
            if (m_element && !m_txtLoopFrames->text().isEmpty())
                m_element->setEffectFrames(vb::CLng(m_txtLoopFrames->text()));
        });
    });

    // The preview: size, frames, centring and the button.
    m_fraSizeBox = groupBox(this, QRect(456, 4, 176, 58));
    m_fraSize = std::make_unique<clsFrame>();
    m_fraSize->setPictureBox(m_fraSizeBox);
    m_fraSize->setCaption(QStringLiteral("プレビューサイズ"));
    label(m_fraSizeBox, QStringLiteral("幅："), 8, 24, 28);
    m_txtWidth = numberEdit(m_fraSizeBox, QStringLiteral("txtWidth"), 36, 24, 48);
    label(m_fraSizeBox, QStringLiteral("高さ："), 90, 24, 36);
    m_txtHeight = numberEdit(m_fraSizeBox, QStringLiteral("txtHeight"), 124, 24, 48);
    m_fraFramesBox = groupBox(this, QRect(456, 66, 176, 58));
    m_fraFrames = std::make_unique<clsFrame>();
    m_fraFrames->setPictureBox(m_fraFramesBox);
    m_fraFrames->setCaption(QStringLiteral("プレビューフレーム数"));
    m_txtFrames = numberEdit(m_fraFramesBox, QStringLiteral("txtFrames"), 8, 24, 44);
    m_hscFrames = new QScrollBar(Qt::Horizontal, m_fraFramesBox);
    m_hscFrames->setObjectName(QStringLiteral("hscFrames"));
    m_hscFrames->setRange(1, kMaxPreviewFrames);
    m_hscFrames->setPageStep(10);
    m_hscFrames->setGeometry(58, 26, 110, 17);
    m_chkCenter = new QCheckBox(QStringLiteral("中心"), this);
    m_chkCenter->setObjectName(QStringLiteral("chkPrevCenter"));
    m_chkCenter->setGeometry(460, 132, 70, 24);
    m_cmdPreview = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this);
    m_cmdPreview->setObjectName(QStringLiteral("cmdEffectPreview"));
    m_cmdPreview->setGeometry(540, 130, 92, 26);
    m_cmdPreview->setAutoDefault(false);
    connect(m_cmdPreview, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdEffectPreview_Click()"), [this] { cmdEffectPreview_Click(); }); });
    auto sizeBox = [this](QLineEdit *e, int lo, int hi) {
        auto *n = new clsNumTextBox(this);
        n->setTextObject(e);
        n->setMode(0);
        n->setMin(lo);
        n->setMax(hi);
        return n;
    };
    m_ntxtWidth = sizeBox(m_txtWidth, 1, 9999);
    m_ntxtHeight = sizeBox(m_txtHeight, 1, 9999);
    m_ntxtFrames = sizeBox(m_txtFrames, 1, kMaxPreviewFrames);
    // Box and bar update each other. This ends by itself, because the bar signals only when its
    // value really changes.
    connect(m_ntxtFrames, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtFrames_Validate()"),
                [this] { m_hscFrames->setValue(vb::CLng(m_txtFrames->text())); });
    });
    connect(m_hscFrames, &QScrollBar::valueChanged, this, [this](int v) {
        const QString t = QString::number(v);
        m_ntxtFrames->setDefaultString(t);
        m_txtFrames->setText(t);
    });

    m_cmdBack = groupBox(this, QRect(456, 176, 176, 30));
    m_cmdBack->setObjectName(QStringLiteral("picCmdBack"));
    m_ok = new QPushButton(QStringLiteral("&OK"), m_cmdBack);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(0, 2, 86, 26);
    m_ok->setAutoDefault(false);
    m_cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), m_cmdBack);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setGeometry(90, 2, 86, 26);
    m_cancelButton->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("Sub cmdOK_Click()"), [this] {
            // setInObjText switched this flag on for the time of editing; OK puts back its earlier
            // state and keeps the other changes.
            if (m_element && m_copy)
                m_element->setBlEffect(m_copy->blEffect());
            // Must come before accept(), because accept() leads to done(), which reads the cancel
            // flag to decide whether to roll back.
            setBlCancel(false);
            accept();
        });
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });

    // The parameter grid and its three in-grid editors.
    m_gridBox = groupBox(this, QRect(0, kGridTop, width(), height() - kGridTop));
    m_gridBox->setObjectName(QStringLiteral("picFgrdPrmTbl"));
    m_gridBox->setBackColor(vbRGB(255, 255, 255));
    m_vscGrid = new QScrollBar(Qt::Vertical, m_gridBox);
    m_vscGrid->setObjectName(QStringLiteral("vscFgrdPrmTbl"));
    m_grid = new clsFlexGrid(this);
    // Four columns in the order in which setColEffectPrm joins its cells. Column 1, the set value,
    // is the one the editors cover and commitValue writes.
    m_grid->AddColItem(QStringLiteral("名称"), 128, 0);
    m_grid->AddColItem(QStringLiteral("設定値"), 96, 2);
    m_grid->AddColItem(QStringLiteral("デフォルト値"), 96, 2);
    m_grid->AddColItem(QStringLiteral("コメント"), -1, 0);
    m_grid->CellHeight = kRowHeight;
    m_grid->blRowSelectDisp = false;
    m_grid->CellBackColor = vbRGB(255, 255, 255);
    m_grid->CellForeColor = 0;
    m_grid->setVScrollBar(m_vscGrid);
    m_grid->setPictureBox(m_gridBox);
    connect(m_grid, &clsFlexGrid::SelChange, this,
            [this] { guarded(QStringLiteral("Sub m_fgrdPrmTbl_SelChange()"), [this] { onGridSelChange(); }); });
    // The editors are separate widgets on top of the grid, so they have to be moved along whenever
    // it scrolls.
    connect(m_grid, &clsFlexGrid::Scroll, this, [this] { placeEditor(); });
    connect(m_grid, &clsFlexGrid::VscChange, this, [this] { placeEditor(); });

    m_cboInput = new QComboBox(m_gridBox);
    m_cboInput->setObjectName(QStringLiteral("cboInput"));
    m_cboInput->hide();
    connect(m_cboInput, &QComboBox::activated, this, [this] {
        guarded(QStringLiteral("Sub cboInput_Click()"), [this] { commitValue(m_cboInput->currentText()); });
    });
    // This box serves all number parameters; onGridSelChange sets its range anew for the selected
    // row.
    m_txtInputNum = new QLineEdit(m_gridBox);
    m_txtInputNum->setObjectName(QStringLiteral("txtInputNum"));
    m_txtInputNum->hide();
    m_ntxtInputNum = new clsNumTextBox(this);
    m_ntxtInputNum->setTextObject(m_txtInputNum);
    m_ntxtInputNum->setMode(3);
    connect(m_ntxtInputNum, &clsNumTextBox::Validate, this, [this](bool &) {
        guarded(QStringLiteral("Sub m_ntxtInputNum_Validate()"), [this] { commitValue(m_txtInputNum->text()); });
    });
    m_txtInput = new QLineEdit(m_gridBox);
    m_txtInput->setObjectName(QStringLiteral("txtInput"));
    m_txtInput->hide();
    // editingFinished comes with Enter as well as with loss of focus, so the same text may be
    // committed twice, which changes nothing.
    connect(m_txtInput, &QLineEdit::editingFinished, this, [this] {
        guarded(QStringLiteral("Sub txtInput_Validate()"), [this] { commitValue(m_txtInput->text()); });
    });

    // Without a main window the size boxes stay empty and the preview length stays at 1 frame.
    if (MainWindowServices *main = mainWindow()) {
        m_txtWidth->setText(QString::number(main->CanvasWidth()));
        m_txtHeight->setText(QString::number(main->CanvasHeight()));
        m_ntxtWidth->setDefaultString(m_txtWidth->text());
        m_ntxtHeight->setDefaultString(m_txtHeight->text());
        int frames = 1;
        if (auto layer = main->EditLayer())
            if (auto span = layer->SelectObject())
                frames = span->DispCount();
        // The length of the selected span is the starting value, so a span of 1200 frames starts
        // at 999.
        m_hscFrames->setValue(std::clamp(frames, 1, kMaxPreviewFrames));
    }
    // Written directly because a bar set to 1, where it already stands, raises no change and would
    // leave the box empty.
    m_txtFrames->setText(QString::number(m_hscFrames->value()));
    m_ntxtFrames->setDefaultString(m_txtFrames->text());

    ListEffectFiles();
    layoutGrid();
}

// Placed where clsFrame is a complete type, as the unique_ptr members require.
frmEfPrmEdit::~frmEfPrmEdit() = default;

QRadioButton *frmEfPrmEdit::optSWF(int version) const
{
    for (auto [v, o] : m_optSWF)
        if (v == version)
            return o;
    // Null for a version that has no button.
    return nullptr;
}

// ---------------------------------------------------------------- templates

void frmEfPrmEdit::ListEffectFiles()
{
    // Reads effect/in, effect/out and effect/loop under the program folder. A missing folder
    // yields no names, so its list simply stays empty.
    for (int k = 0; k < 3; ++k) {
        m_templates[std::size_t(k)].clear();
        const QDir folder(programFolder() + QStringLiteral("/effect/") + QString::fromLatin1(kKindFolders[k]));
        // Sorted by file name, which fixes both the order in the list and which of two templates
        // with the same title is kept.
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names) {
            const QString ext = QFileInfo(name).suffix().toLower();
            if (ext != QLatin1String("vpj") && ext != QLatin1String("vpjz"))
                continue;
            auto data = std::make_shared<clsEffectData>();
            try {
                if (!LoadEffectFile(toStoredPath(folder.filePath(name)), *data, k, false))
                    continue;
            } catch (const std::exception &) {
                continue; // a template that cannot be read stays out of the list
            }
            // Titles are the key by which an element refers to its effect, so they must be unique
            // within a kind. The first file wins and later ones with that title are dropped.
            if (!findTemplate(k, data->Title()))
                m_templates[std::size_t(k)].push_back(std::move(data));
        }
    }
}

std::shared_ptr<clsEffectData> frmEfPrmEdit::findTemplate(int kind, const QString &title) const
{
    if (kind < 0 || kind > 2)
        return nullptr;
    // The title must match exactly, including upper and lower case.
    for (const auto &t : m_templates[std::size_t(kind)])
        if (t->Title() == title)
            return t;
    return nullptr;
}

// Reads the version from a tag at the start of the title: in "[SWF8] Fade" the bracket closes at
// index 5, the text from index 4 is "8", and the title matches version 8 only. "[SWF 7]" works too
// because blanks are trimmed. A title without a readable tag appears only under version 0.
bool frmEfPrmEdit::TitleMatchesVersion(const QString &title, int version)
{
    if (version == 0)
        return true;
    const QString t = title.toLower();
    if (!t.startsWith(QLatin1String("[swf")))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'), 4);
    if (close < 0)
        return false;
    bool ok = false;
    const double v = t.mid(4, close - 4).trimmed().toDouble(&ok);
    return ok && v == version;
}

void frmEfPrmEdit::FillEffectList(const Templates &templates)
{
    const int v = currentVersion();
    // Clearing and refilling would otherwise signal index changes. The first item added also
    // becomes the current one, which is why onKindClick sets the index to -1 afterwards.
    const QSignalBlocker quiet(m_cboEffect);
    m_cboEffect->clear();
    for (const auto &t : templates)
        if (TitleMatchesVersion(t->Title(), v))
            m_cboEffect->addItem(t->Title());
}

int frmEfPrmEdit::currentKind() const
{
    if (m_optKind[kKindIn]->isChecked())
        return kKindIn;
    if (m_optKind[kKindOut]->isChecked())
        return kKindOut;
    // Reached when neither of the other two buttons is checked.
    return kKindLoop;
}

int frmEfPrmEdit::currentVersion() const
{
    for (auto [v, o] : m_optSWF)
        if (o->isChecked())
            return v;
    return 0;
}

// ---------------------------------------------------------------- binding

void frmEfPrmEdit::setInObjText(clsEffectElement *element)
{
    // The binding is done while the dialog is hidden. Together with m_binding this keeps the
    // handlers called below from treating the filled-in values as the user's choices.
    if (!element)
        return;
    m_element = element;
    // Taken before the flag is switched on in the next line; a copy made later would restore the
    // wrong flag on OK and on cancel.
    m_copy = element->Copy();
    element->setBlEffect(true);
    m_binding = true;

    // An EffectType other than 0 or 1 counts as the repeating kind, and onKindClick writes the
    // number 2 back into the element.
    const int kind = element->EffectType() == kKindIn ? kKindIn : element->EffectType() == kKindOut ? kKindOut : kKindLoop;
    m_optKind[std::size_t(kind)]->setChecked(true);
    onKindClick(kind);
    // Comes after onKindClick, which fills the list and deselects. If no template has the
    // element's effect name, the index is -1 and nothing is selected.
    m_cboEffect->setCurrentIndex(m_cboEffect->findText(element->EffectName(), Qt::MatchExactly));

    if (element->ApplyOneEnable()) {
        m_txtInterval->setText(QString::number(element->EffectInterval()));
        // Clamped to the five items of the list, so a stored 7 shows the last one.
        m_cboIntervalType->setCurrentIndex(std::clamp(element->EfIntervalType(), 0, 4));
        m_chkAllStop->setChecked(element->blAllStop());
    } else {
        m_txtInterval->clear();
    }
    m_ntxtInterval->setDefaultString(m_txtInterval->text());
    m_txtLoopFrames->setText(QString::number(element->EffectFrames()));
    m_ntxtLoopFrames->setDefaultString(m_txtLoopFrames->text());
    m_chkApplyOne->setEnabled(element->ApplyOneEnable());
    // setChecked does not raise clicked, so onApplyOneClick follows by hand to enable the fields
    // that depend on it.
    m_chkApplyOne->setChecked(element->blApplyOne());
    onApplyOneClick();
    // As the dialog is not visible yet, the element keeps its effect name and parameters even when
    // the template was not found; only the grid stays empty.
    onEffectChosen();
    m_binding = false;
}

void frmEfPrmEdit::setColEffectPrm(const std::shared_ptr<EffectParamCollection> &params)
{
    // The grid shows the element's own parameters; rebinding never empties
    // the collection shown before, which the element or its copy may hold.
    m_params = params;
    m_grid->Clear();
    HideParamEditors();
    if (!m_params)
        return;
    // The cells go to the grid as one text separated by tabs, in the order of the four columns.
    for (const auto &p : *m_params)
        m_grid->AddItem(QStringList{p->Name2(), p->Value(), p->DefValue(), p->Comment()}.join(QLatin1Char('\t')));
    m_grid->Refresh();
}

// ---------------------------------------------------------------- handlers

void frmEfPrmEdit::onKindClick(int kind)
{
    // Works in a fixed order: refill the list, store the kind, adapt the fields, deselect.
    FillEffectList(m_templates[std::size_t(kind)]);
    if (m_element)
        m_element->setEffectType(kind);
    followKind();
    m_cboEffect->setCurrentIndex(-1);
    // With nothing selected this clears the element's effect name and parameters, which is right
    // after a click by the user but would destroy the element's data while it is being bound.
    if (isVisible() && !m_binding)
        onEffectChosen();
}

void frmEfPrmEdit::followKind()
{
    const bool loop = currentKind() == kKindLoop;
    m_chkAllStop->setVisible(!loop);
    // Ending together has a meaning only when the letters start one after another, so it follows
    // the letter-by-letter box.
    m_chkAllStop->setEnabled(m_chkApplyOne->isChecked());
    m_lblLoopFrames->setVisible(loop);
    m_txtLoopFrames->setVisible(loop);
}

void frmEfPrmEdit::onApplyOneClick()
{
    const bool on = m_chkApplyOne->isChecked();
    if (m_element)
        m_element->setBlApplyOne(on);
    m_txtInterval->setEnabled(on);
    m_cboIntervalType->setEnabled(on);
    // Called again because the state of the end-together box depends on the check box just read.
    followKind();
}

void frmEfPrmEdit::onEffectChosen()
{
    if (!m_element)
        return;
    // No selection counts as an empty effect name.
    const QString text = m_cboEffect->currentIndex() >= 0 ? m_cboEffect->currentText() : QString();
    // Only a real change of effect in the visible dialog drops the old parameters, so that the
    // values of one effect are not carried into another. Choosing the same effect again leaves the
    // name alone.
    if (isVisible() && m_element->EffectName() != text) {
        m_element->setEffectName(text);
        m_element->setColEffectPrm(nullptr);
    }
    if (m_cboEffect->currentIndex() < 0) {
        m_lblAuthor->clear();
        m_lblComment->clear();
        setColEffectPrm(nullptr);
        return;
    }
    // Looked up within the current kind, because the same title may exist under several kinds.
    const auto t = findTemplate(currentKind(), text);
    m_lblAuthor->setText(t ? t->Author() : QString());
    m_lblComment->setText(t ? t->Comment() : QString());
    if (t && t->colPrm() && t->colPrm()->Count() > 0) {
        m_element->setColEffectPrm2(*t->colPrm());
        // The grid gets the element's own collection, not the template's. Edits therefore reach
        // the element and leave the loaded template unchanged for its next use.
        setColEffectPrm(m_element->colEffectPrm());
    } else {
        setColEffectPrm(nullptr);
    }
}

void frmEfPrmEdit::HideParamEditors()
{
    m_cboInput->hide();
    m_txtInputNum->hide();
    m_txtInput->hide();
    // A null editor tells placeEditor and commitValue that no cell is being edited.
    m_editor = nullptr;
}

// Splits a text such as "0,100" into its two bounds; "100,0" gives the same 0 to 100. Anything but
// two items returns false and leaves min and max as they were.
bool frmEfPrmEdit::ParamRange(const QString &element, float &min, float &max)
{
    const QStringList items = element.split(QLatin1Char(','));
    if (items.size() != 2)
        return false;
    // A bound that cannot be converted stays at the end of the float range, so "10,x" means from
    // 10 upwards. The two separate try blocks keep one bad bound from costing the other.
    float a = -std::numeric_limits<float>::max();
    float b = std::numeric_limits<float>::max();
    try {
        a = vb::CSng(items[0].trimmed());
    } catch (const VantorError &) {
    }
    try {
        b = vb::CSng(items[1].trimmed());
    } catch (const VantorError &) {
    }
    min = std::min(a, b);
    max = std::max(a, b);
    return true;
}

void frmEfPrmEdit::onGridSelChange()
{
    // The old editor goes first, so a row that offers none, or an empty grid, leaves no stray box
    // behind.
    HideParamEditors();
    if (!m_params || m_grid->Rows() == 0 || m_params->Count() == 0)
        return;
    const int row = m_grid->row();
    if (row < 0 || row >= m_params->Count())
        return;
    // Grid rows count from 0 but the collection counts from 1, so row 0 is Item(1).
    const auto &p = m_params->Item(row + 1);
    QString cell = m_grid->TextMatrix(row, 1);
    // Type 1 is a number with an optional range, type 2 a choice from a comma-separated list, and
    // all others are free text.
    switch (p->ParamType()) {
    case 1: {
        float lo = 0, hi = 0;
        if (ParamRange(p->ParamElement(), lo, hi)) {
            m_ntxtInputNum->setMin(lo);
            m_ntxtInputNum->setMax(hi);
        } else {
            m_ntxtInputNum->setRangeEnable(false);
        }
        m_editor = m_txtInputNum;
        break;
    }
    case 2: {
        QStringList items;
        // Trimmed, so that "a, b" offers "b" without its leading blank, and the comparison with
        // the cell below uses the same form.
        for (const QString &item : p->ParamElement().split(QLatin1Char(',')))
            items << item.trimmed();
        {
            const QSignalBlocker quiet(m_cboInput);
            m_cboInput->clear();
            m_cboInput->addItems(items);
        }
        // Only one of the items themselves is a valid choice (a part of
        // one, or of the list text, is not).
        if (!items.contains(cell)) {
            MsgBox(QStringLiteral("不正な値が設定されています。\r\nデフォルトの値へ変更します。"), Msg::OKOnly | Msg::Exclamation);
            // The default replaces the value in the cell and in the parameter itself, so the
            // element changes merely by selecting the row.
            cell = p->DefValue();
            m_grid->setTextMatrix(row, 1, cell);
            p->setValue(cell);
            m_grid->Refresh();
        }
        const QSignalBlocker quiet(m_cboInput);
        // If even the default is not in the list, the index is -1 and the box shows no choice.
        m_cboInput->setCurrentIndex(int(items.indexOf(cell)));
        m_editor = m_cboInput;
        break;
    }
    default:
        m_editor = m_txtInput;
        break;
    }
    // The combo box has been set above and gives null here; only the two text boxes are filled.
    // Signals are blocked because this is the old value being shown and not an entry.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor)) {
        const QSignalBlocker quiet(line);
        line->setText(cell);
        if (line == m_txtInputNum)
            m_ntxtInputNum->setDefaultString(cell);
    }
    placeEditor();
    m_editor->show();
    // The editor is not visible as long as the dialog itself is hidden, and it then takes no
    // focus.
    if (m_editor->isVisible())
        m_editor->setFocus();
}

void frmEfPrmEdit::placeEditor()
{
    if (!m_editor)
        return;
    const int row = m_grid->row();
    const int first = m_vscGrid->value();
    const int left = m_grid->ColLeft(1);
    // One pixel larger than the cell on the sides, so the editor covers the grid lines around it.
    const int w = m_grid->ColWidth(1) + 1;
    const int h = kRowHeight + 2;
    // A row scrolled off the top moves its editor to y = -19 and does not hide it. It still counts
    // as visible, which commitValue demands, so a typed value is not lost by scrolling.
    if (row >= first)
        m_editor->setGeometry(left, m_grid->RowTop(row) / 15 - 1, w, h);
    else
        m_editor->setGeometry(left, -h, w, h); // scrolled out above the box
}

void frmEfPrmEdit::commitValue(const QString &text)
{
    // A signal arriving after the editor was closed is ignored, since the grid's current row may
    // no longer be the one that was edited.
    if (!m_params || !m_editor || !m_editor->isVisible())
        return;
    const int row = m_grid->row();
    if (row < 0 || row >= m_params->Count())
        return;
    m_grid->setTextMatrix(row, 1, text);
    // The cell is only the display; this line changes the element's parameter, and the 0-based row
    // is again shifted by one.
    m_params->Item(row + 1)->setValue(text);
    m_grid->Refresh();
}

// ---------------------------------------------------------------- preview

void frmEfPrmEdit::cmdEffectPreview_Click()
{
    MainWindowServices *main = mainWindow();
    if (!main || !m_element)
        return;
    const auto layer = main->EditLayer();
    if (!layer) {
        MsgBox(kNoPreviewObject, Msg::OKOnly | Msg::Exclamation);
        return;
    }
    // The typed size counts even when the box was not left.
    if (m_ntxtWidth->validate() || m_ntxtHeight->validate())
        return;
    EffectPreviewRequest request;
    request.layer = layer;
    request.width = vb::CLng(m_txtWidth->text());
    request.height = vb::CLng(m_txtHeight->text());
    // Taken from the scroll bar, which keeps the number within 1 to 999.
    request.frames = m_hscFrames->value();
    request.centre = m_chkCenter->isChecked();
    request.loop = currentKind() == kKindLoop;
    const auto layers = MakeEffectPreviewLayers(request);
    if (!layers) {
        MsgBox(kNoPreviewObject, Msg::OKOnly | Msg::Exclamation);
        return;
    }

    ProjectState &project = main->project();
    // The project's font table is used as it is unless the layer holds a text object.
    std::shared_ptr<clsFontAdmin> fonts = project.inFontAdmin();
    const auto symbol = std::dynamic_pointer_cast<clsSymbolData>(layer->SymbolData());
    if (symbol && symbol->eType() == SymbolTypeCode::Text) {
        // A text object gets a font table of its own, filled from that text alone, so the
        // project's table is not altered by a preview.
        fonts = std::make_shared<clsFontAdmin>();
        fonts->setblSJis(TargetSWFVersion() <= 4);
        if (auto text = symbol->PropertyAs<clsPropertyText>())
            fonts->SetOutLine(*text);
    }
    // A build that fails must not leave the last preview looking current.
    const QString hostPath = writablePath(kPreviewFile);
    QFile::remove(hostPath);
    const QString path = toStoredPath(hostPath);
    // The size is given in twips, 20 to a pixel in SWF, so a width of 550 becomes 11000. The mask
    // keeps just the 24 colour bits of the background.
    MakeSWF(request.width * SwfTwipsPerPixel, request.height * SwfTwipsPerPixel, project.ProjectFrameRate(), *project.colSymbol(), *layers, fonts,
            path, nullptr, false, qint32(main->canvasBackgroundColor() & 0xFFFFFF), nullptr, false, false);
    // The file was removed before the build, so its presence now shows that this build wrote it.
    if (!QFile::exists(hostPath)) {
        MsgBox(QStringLiteral("プレビュー用のムービーを作成できませんでした。\r\n") + hostPath,
               Msg::OKOnly | Msg::Exclamation);
        return;
    }

    // The preview window gets the size in pixels, the same numbers the movie was built from, and
    // is run modally above this dialog.
    frmPreView preview(this);
    preview.setCanvasWidth(request.width);
    preview.setCanvasHeight(request.height);
    preview.LoadSwf(path);
    runModal(preview);
}

// ---------------------------------------------------------------- closing and size

void frmEfPrmEdit::done(int result)
{
    // accept() and reject() both end here, which makes it the one place for the rollback. The flag
    // lets it run only once, even if done() is called again.
    if (!m_closed) {
        m_closed = true;
        // On cancel the copy is written back over the element, undoing what the controls had
        // already stored in it.
        if (blCancel() && m_element && m_copy)
            m_copy->CopyTo(*m_element);
    }
    ModalDialog::done(result);
}

// The element is changed in place, and true means the user kept the changes. Binding comes before
// runModal because the handlers rely on the dialog still being hidden at that time.
bool frmEfPrmEdit::EditEffect(clsEffectElement &element)
{
    MainWindowServices *main = mainWindow();
    ModalScope modal(main);
    frmEfPrmEdit dlg(main ? main->mainWidget() : nullptr);
    dlg.setInObjText(&element);
    runModal(dlg);
    return !dlg.blCancel();
}

bool frmEfPrmEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the interval or loop-frame box lets the shared spin control go.
    if (event->type() == QEvent::FocusOut && (watched == m_txtInterval || watched == m_txtLoopFrames))
        if (clsUpDown *upDown = inUpDown(); upDown && upDown->Buddy())
            upDown->setBuddy(nullptr);
    return ModalDialog::eventFilter(watched, event);
}

void frmEfPrmEdit::resizeEvent(QResizeEvent *event)
{
    ModalDialog::resizeEvent(event);
    // A minimised window has no useful size to lay the grid out in.
    if (!isMinimized())
        layoutGrid();
}

void frmEfPrmEdit::layoutGrid()
{
    // At least 34 pixels high, enough for one row of 17 and a strip of 16, however small the
    // window gets.
    m_gridBox->setGeometry(0, kGridTop, width(), std::max(kRowHeight + 16 + 1, height() - kGridTop));
    m_vscGrid->setGeometry(m_gridBox->width() - 16, 0, 16, m_gridBox->height());
    // Keeps the buttons 8 pixels from the right edge: at width 640 that is 640 - 176 - 8 = 456, at
    // 800 it is 616. They never move left of 456, where the preview fields stand.
    m_cmdBack->move(std::max(456, width() - m_cmdBack->width() - 8), m_cmdBack->y());
    m_grid->Refresh();
    // Comes last, because the editor takes its place from the grid that has just been laid out.
    placeEditor();
}

} // namespace vantor
