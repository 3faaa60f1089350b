/*
 * Edits a symbol that is imported at run time from another SWF movie: its identifier, URL, kind,
 * size, ID and export flags. The chosen kind decides which boxes are visible and, in store(),
 * which ID is written. Browsing is an aid for filling the identifier and the URL: it reads a
 * movie, offers the names it exports and touches the two boxes only after a name is picked. The
 * symbol itself changes in store(), after the required texts have been checked.
 */
#include "ui/properties/frmPropertyLinkSymbol.h"
#include "foundation/Compression.h"
#include "foundation/EntryRanges.h"
#include "platform/RegularFile.h"

#include "foundation/AppFolder.h"
#include "foundation/Collection.h"
#include "foundation/Paths.h"
#include "foundation/ShellDialogs.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "ui/controls/frmListBox.h"
#include "ui/properties/FileNameLabel.h"
#include "ui/properties/SwfExportNames.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
constexpr int FirstLinkVersion = 5;
// These two are indexes into Kinds and also the button ids in m_types, so they must follow the
// order of that table if an entry is added or moved.
constexpr int OptSound = 4;
constexpr int OptClass = 5;
constexpr qint32 ClassLinkID = -5;
// The filter is a caption and a pattern, each ended by a NUL character.
const QString SwfFilter = QStringLiteral("SWFファイル(*.swf)") + QChar(0) + QStringLiteral("*.swf") + QChar(0);

struct Kind {
    const char16_t *caption;
    qint32 type;
};
constexpr Kind Kinds[] = {{u"ビットマップ画像", SymbolTypeCode::Bitmap}, {u"ベクタ画像", SymbolTypeCode::Vector},
                          {u"テキスト", SymbolTypeCode::Text},       {u"スプライト", SymbolTypeCode::Sprite},
                          {u"サウンド", SymbolTypeCode::Sound},       {u"クラス", SymbolTypeCode::Class}};

// Turns a symbol type into its index in Kinds. The loop covers the entries before the class, and a
// type it does not find falls to the class option.
int optionOf(qint32 type)
{
    for (int i = 0; i < OptClass; ++i)
        if (Kinds[i].type == type)
            return i;
    return OptClass;
}
} // namespace

frmPropertyLinkSymbol::frmPropertyLinkSymbol(QWidget *owner)
    : SymbolDialogBase(owner, QStringLiteral("リンクシンボルのプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertyLinkSymbol"));
    const qint32 version = ProjectSWFVersion();
    // The message is a warning and does not keep the dialog from opening, so a link symbol can
    // still be edited in a project set to a lower version.
    if (version < FirstLinkVersion)
        MsgBox(QStringLiteral("リンクシンボルはSWF5以降の機能です。\r\nSWF") + QString::number(version)
                   + QStringLiteral("では使用できません。\r\nSWFファイル生成時に参照されません。"),
               Msg::Exclamation);

    auto *kindGroup = new QGroupBox(this);
    kindGroup->setObjectName(QStringLiteral("fraType"));
    m_types = new QButtonGroup(this);
    auto *kindGrid = new QGridLayout(kindGroup);
    // The index serves as button id, as part of the object name and as grid place: option 3 goes
    // to row 1, column 1.
    for (int i = 0; i <= OptClass; ++i) {
        auto *option = new QRadioButton(QString::fromUtf16(Kinds[i].caption), kindGroup);
        option->setObjectName(QStringLiteral("optType%1").arg(i));
        m_types->addButton(option, i);
        kindGrid->addWidget(option, i / 2, i % 2);
    }
    // Checked before the signal is connected, so onTypeChosen() does not run here. setSymbolData()
    // calls it once the real kind is known.
    m_types->button(0)->setChecked(true);

    m_sizeGroup = new QGroupBox(QStringLiteral("サイズ"), this);
    m_sizeGroup->setObjectName(QStringLiteral("picFraSize"));
    m_width = newNumBox(QStringLiteral("txtWidth"), 0, 1, entryrange::MaxSymbolSize);
    m_height = newNumBox(QStringLiteral("txtHeight"), 0, 1, entryrange::MaxSymbolSize);
    auto *sizeGrid = new QGridLayout(m_sizeGroup);
    sizeGrid->addWidget(new QLabel(QStringLiteral("幅　："), m_sizeGroup), 0, 0);
    sizeGrid->addWidget(m_width, 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("高さ："), m_sizeGroup), 1, 0);
    sizeGrid->addWidget(m_height, 1, 1);

    auto *linkage = new QGroupBox(QStringLiteral("リンケージ"), this);
    linkage->setObjectName(QStringLiteral("picFraLinkage"));
    m_export = new TriCheckBox(QStringLiteral("このシンボルを書き出す"), linkage);
    m_export->setObjectName(QStringLiteral("chkExport"));
    m_exportTop = new TriCheckBox(QStringLiteral("最初のフレームへ"), linkage);
    m_exportTop->setObjectName(QStringLiteral("chkExportTop"));
    m_symbolName = new QLineEdit(linkage);
    m_symbolName->setObjectName(QStringLiteral("txtSymbolName"));
    m_url = new QLineEdit(linkage);
    m_url->setObjectName(QStringLiteral("txtURL"));
    m_url->setToolTip(QStringLiteral("読み込み対象となるswfファイルのURLを設定します"));
    m_browse = FileNameLabel::newBrowseButton(linkage);
    m_id = newIDBox();
    m_id->setMaximumWidth(64);
    m_lblID = new QLabel(QStringLiteral("ID："), linkage);
    m_lblID->setObjectName(QStringLiteral("lblID"));
    auto *linkGrid = new QGridLayout(linkage);
    linkGrid->addWidget(m_export, 0, 0, 1, 3);
    linkGrid->addWidget(m_exportTop, 1, 0, 1, 3);
    linkGrid->addWidget(new QLabel(QStringLiteral("識別子："), linkage), 2, 0);
    linkGrid->addWidget(m_symbolName, 2, 1, 1, 2);
    linkGrid->addWidget(new QLabel(QStringLiteral("URL   ："), linkage), 3, 0);
    linkGrid->addWidget(m_url, 3, 1);
    linkGrid->addWidget(m_browse, 3, 2);
    linkGrid->addWidget(m_lblID, 4, 0);
    linkGrid->addWidget(m_id, 4, 1, Qt::AlignLeft);

    auto *top = new QHBoxLayout;
    top->addWidget(kindGroup, 1);
    top->addWidget(m_sizeGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(linkage);
    layout->addLayout(buttonRow());
    setMinimumWidth(420);

    // A change of kind toggles two buttons, one off and one on. Just the one switched on is acted
    // upon.
    connect(m_types, &QButtonGroup::idToggled, this, [this](int index, bool on) {
        if (on)
            onTypeChosen(index);
    });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdBrowse_Click()"), [this] { browse(); }); });
}

// Gives null for an index without a button, because qobject_cast passes a null pointer through.
QRadioButton *frmPropertyLinkSymbol::optType(int index) const
{
    return qobject_cast<QRadioButton *>(m_types->button(index));
}

// Kinds 0 to 3 have a size and an ID, a sound (4) has an ID but no size, and a class (5) shows
// neither, as store() gives it a fixed ID.
void frmPropertyLinkSymbol::onTypeChosen(int index)
{
    m_sizeGroup->setVisible(index < OptSound);
    m_id->setVisible(index != OptClass);
    m_lblID->setVisible(index != OptClass);
}

// Fills the dialog from one symbol. Without a link property just the ID and the export flags are
// shown.
void frmPropertyLinkSymbol::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_export->setTicked(m_symbol->blExport());
    m_exportTop->setTicked(m_symbol->blExportTop());
    // An ID of zero or below, such as the one stored for a class, leaves the box empty, and
    // store() then falls back on the symbol's present ID.
    if (m_symbol->ID() > 0)
        m_id->setText(QString::number(m_symbol->ID()));
    const auto link = m_symbol->PropertyAs<clsPropertyLinkSymbol>();
    if (!link)
        return;
    // Property data already present means that the kind is settled, so the options are locked.
    // store() makes the same test before it writes a kind.
    if (link->objPropertyData()) {
        for (QAbstractButton *option : m_types->buttons())
            option->setEnabled(false);
        m_types->button(optionOf(link->eSymbolType()))->setChecked(true);
        m_symbolName->setText(link->SymbolName());
        m_url->setText(link->URL());
    }
    m_width->setText(QString::number(link->Width()));
    m_height->setText(QString::number(link->height()));
    acceptShownNumbers();
    // Called directly because checking a button that is already checked emits no signal, and the
    // visible boxes would then not match the kind.
    onTypeChosen(m_types->checkedId());
}

// Runs from file choice to name choice and leaves the identifier and URL boxes alone until both
// are made, so each early return keeps what the user had typed.
void frmPropertyLinkSymbol::browse()
{
    const QString projectFolder = mainWindow() ? mainWindow()->project().ProjectFolder() : QString();
    const QString path = ShowOpenFileDialog(this, SwfFilter, QString(), projectFolder, QString(), 0, 0);
    if (path.isEmpty())
        return;
    // The read is given a size limit, and a file that cannot be read ends the browse with a
    // message.
    const FileBytes file = readRegularFile(toHostPath(path), kMaxInflatedSize);
    if (!file.ok()) {
        MsgBox(QStringLiteral("読み込みに失敗しました。"), Msg::Exclamation, QStringLiteral("ファイル読み込み"));
        return;
    }
    const QByteArray &bytes = file.bytes;
    QStringList names;
    QString readError;
    // Bytes that are no movie are passed over without a word.
    if (!ReadSwfExportNames(bytes, names, &readError))
        return;
    // A damaged tag list ends the listing with the reader's own words.
    if (!readError.isEmpty())
        MsgBox(readError);
    if (names.isEmpty()) {
        MsgBox(QStringLiteral("書き出しされているシンボルが見つかりません。"), Msg::Exclamation);
        return;
    }
    frmListBox pick(this);
    pick.setWindowTitle(QStringLiteral("識別子選択"));
    Collection<QString> items;
    for (const QString &name : names)
        items.Add(name);
    pick.SetList(items);
    runModal(pick);
    // An empty selection counts as no choice.
    if (pick.SelValue().isEmpty())
        return;
    m_symbolName->setText(pick.SelValue());
    // The URL is built against the project's folder. A project without one uses the program's
    // folder, with a trailing backslash added.
    const QString base = projectFolder.isEmpty() ? AddBackslash(toStoredPath(programFolder())) : projectFolder;
    m_url->setText(LinkSymbolURL(base, path));
}

// Checks the texts, then writes the symbol. A refusal returns false before anything is written and
// puts the focus on the box to correct.
bool frmPropertyLinkSymbol::store()
{
    if (m_symbolName->text().isEmpty()) {
        MsgBox(QStringLiteral("シンボル読み込み用の識別子を設定して下さい。"), Msg::Exclamation);
        m_symbolName->setFocus();
        return false;
    }
    if (m_url->text().isEmpty()) {
        MsgBox(QStringLiteral("シンボル読み込み元のURLを設定して下さい。"), Msg::Exclamation);
        m_url->setFocus();
        return false;
    }
    // The whole text is compared without regard to case, so "_PREVIEW.SWF" is refused while
    // "sub/_preview.swf" passes.
    if (m_url->text().compare(QStringLiteral("_preview.swf"), Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("「") + m_url->text() + QStringLiteral("」は予約されています。\r\n別のURLを設定して下さい。"),
               Msg::Exclamation);
        m_url->setFocus();
        return false;
    }
    const auto link = m_symbol->PropertyAs<clsPropertyLinkSymbol>();
    if (!link)
        return true;
    const bool isClass = m_types->checkedId() == OptClass;
    // A box left empty keeps what the symbol has.
    qint32 id = boxLong(m_id->text(), m_symbol->ID());
    m_symbol->setblExport(m_export->isTicked());
    m_symbol->setblExportTop(m_exportTop->isTicked());
    // The kind is written just as long as no property data exists. Afterwards the stored kind
    // stands, in line with the locked options.
    if (!link->objPropertyData())
        link->setESymbolType(Kinds[m_types->checkedId()].type);
    // For a class this replaces whatever the hidden ID box still holds.
    if (isClass)
        id = ClassLinkID;
    // The size boxes are read even when they are hidden for a sound or a class. An empty one falls
    // back on the link's present value.
    link->setWidth(boxLong(m_width->text(), link->Width()));
    link->setHeight(boxLong(m_height->text(), link->height()));
    link->setSymbolName(m_symbolName->text());
    link->setURL(m_url->text());
    m_symbol->setID(id);
    return true;
}

} // namespace vantor
