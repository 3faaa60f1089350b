#include "model/library/clsSymbolData.h"

#include "foundation/Paths.h"
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/LibraryAllocator.h"
#include "model/library/LibraryCells.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vantor {

// A symbol and its control block in one pool slot of 56 bytes: a library
// may hold a million of them.
static_assert(sizeof(clsSymbolData) <= 40);

namespace {

// Files from this version on hold the linkage class name in cell 5.
constexpr qint32 kLinkClassNameCell = FileVersionCode(0, 7, 4, 3);


struct TypeRow {
    qint32 code;
    const char *text;
};
// The stored type texts, in the order the reader matches them.
const TypeRow kTypeTexts[] = {
    {3, "画像"}, {5, "ｻｳﾝﾄﾞ"}, {4, "ﾃｷｽﾄ"}, {7, "ｽﾌﾟﾗｲﾄ"}, {8, "動画"}, {9, "空動画"},
    {11, "ﾎﾞﾀﾝ"}, {6, "ﾍﾞｸﾀ"}, {12, "ｺﾏ動画"}, {1, "―"}, {2, "ﾗﾍﾞﾙ"}, {10, "ｱｸｼｮﾝ"},
    {16, "ﾌｫﾙﾀﾞ"}, {17, "ﾘﾝｸ"}, {13, "Sﾌｫﾙﾀﾞ"}, {15, "ｸﾗｽ"},
};

SymbolTextMeasure &installedMeasure()
{
    static SymbolTextMeasure measure;
    return measure;
}

// The display-name limit of a text symbol, in twips.
constexpr double kTextValueLimit = 4845;

bool isHalfWidth(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
}

} // namespace

SymbolTextMeasure setSymbolTextMeasure(SymbolTextMeasure measure)
{
    SymbolTextMeasure previous = std::move(installedMeasure());
    installedMeasure() = std::move(measure);
    return previous;
}

double measureSymbolText(const QString &text)
{
    if (installedMeasure())
        return installedMeasure()(text);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The panel's proportional Gothic, 9 pt bold, at 15 twips a pixel.
        static const QFont font = [] {
            QString family = fonts::resolveFamily(QStringLiteral("ＭＳ Ｐゴシック"));
            QFont f(family.isEmpty() ? QStringLiteral("IPAPGothic") : family);
            f.setPointSize(9);
            f.setBold(true);
            return f;
        }();
        return QFontMetricsF(font).horizontalAdvance(text) * 15.0;
    }
    double width = 0;
    for (QChar c : text)
        width += isHalfWidth(c) ? 90 : 180;
    return width;
}

SymbolDefinitionPtr NewSymbolDefinition(qint32 type)
{
    switch (type) {
    case SymbolTypeCode::Bitmap: return makeLibraryObject<clsPropertyBmp>();
    case SymbolTypeCode::Text: return makeLibraryObject<clsPropertyText>();
    case SymbolTypeCode::Sound: return makeLibraryObject<clsPropertySound>();
    case SymbolTypeCode::Vector: return makeLibraryObject<clsPropertyVector>();
    case SymbolTypeCode::Sprite: return makeLibraryObject<clsPropertySprite>();
    case SymbolTypeCode::Class: return makeLibraryObject<clsPropertyClass>();
    case SymbolTypeCode::Movie: return makeLibraryObject<clsPropertyMovie>();
    case SymbolTypeCode::MovieEmpty: return makeLibraryObject<clsPropertyMovieEmp>();
    case SymbolTypeCode::Button: return makeLibraryObject<clsPropertyButton>();
    case SymbolTypeCode::Koma: return makeLibraryObject<clsPropertyKoma>();
    case SymbolTypeCode::SymbolFolder: return makeLibraryObject<clsPropertySymbolFolder>();
    case SymbolTypeCode::LinkSymbol: return makeLibraryObject<clsPropertyLinkSymbol>();
    default: return nullptr;
    }
}

qint32 SymbolTypeFromText(const QString &text)
{
    // Every symbol record names its type: the names are made once.
    static const std::vector<std::pair<QString, qint32>> names = [] {
        std::vector<std::pair<QString, qint32>> made;
        for (const TypeRow &row : kTypeTexts)
            made.emplace_back(QString::fromUtf8(row.text), row.code);
        return made;
    }();
    for (const auto &[name, code] : names)
        if (text == name)
            return code;
    return 0;
}

namespace {
// The definition a symbol record is read into: its record sets every
// setting, so none is looked up beforehand.
SymbolDefinitionPtr NewRecordDefinition(qint32 type)
{
    if (type == SymbolTypeCode::Text)
        return makeLibraryObject<clsPropertyText>(clsPropertyText::ForRecord{});
    return NewSymbolDefinition(type);
}
} // namespace

void clsSymbolData::setEType(qint32 type) { ModelRevision::Step(); applyType(type, NewSymbolDefinition(type)); }

// (its callers, setEType and Load, have stepped the model's revision)
void clsSymbolData::applyType(qint32 type, SymbolDefinitionPtr definition)
{
    m_property = std::move(definition);
    // A definition tells its type; an unknown code stays unknown.
    setStoredType(m_property ? 0 : type);
    if (type == SymbolTypeCode::Class)
        m_id = -5;
    if (m_property || type == SymbolTypeCode::Class)
        return;
    m_id = PseudoSymbolID(type);
}

void clsSymbolData::setPropertyData(const SymbolDefinitionPtr &definition)
{
    ModelRevision::Step();
    const bool sameClass = (!definition && !m_property)
                           || (definition && m_property && typeid(*definition) == typeid(*m_property));
    if (!sameClass) {
        MsgBox(QStringLiteral("シンボルのタイプが違います。"), Msg::Critical | Msg::OKOnly);
        return;
    }
    m_property = definition;
}

qint32 clsSymbolData::FolderDepth() const
{
    qint32 depth = 0;
    // A folder chain is a tree; the bound only guards a damaged one.
    for (auto f = ParentFolder(); f && depth < 1 << 20; f = f->ParentFolder())
        ++depth;
    return depth;
}

void clsSymbolData::AddInFolder(qint32 n)
{
    ModelRevision::Step();
    auto folder = PropertyAs<clsPropertySymbolFolder>();
    if (!folder)
        raiseError(ErrNo::TypeMismatch, QStringLiteral("clsSymbolData[AddInFolder]"),
                   QStringLiteral("型が一致しません。"));
    folder->setLayerCount(folder->LayerCount() + n);
    if (SymbolPtr parent = AsSymbolData(ParentFolder()))
        parent->AddInFolder(n);
}

QString clsSymbolData::FileNamePart() const
{
    QString folder, file;
    SplitFolderAndFile(folder, file, FilePathName());
    return file;
}

QString clsSymbolData::TextValue() const
{
    auto text = PropertyAs<clsPropertyText>();
    if (!text)
        return QString();
    QString s = QStringLiteral("[") + text->InitialText().left(50);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("↓"));
    s.replace(QLatin1Char('\r'), QStringLiteral("←"));
    s.replace(QLatin1Char('\n'), QStringLiteral("↓"));
    if (text->blDynamic() && !text->VariableName().isEmpty())
        s = text->VariableName() + s;
    if (measureSymbolText(s) > kTextValueLimit) {
        const double limit = vb::RoundHalfEven(kTextValueLimit - measureSymbolText(QStringLiteral("...")));
        qsizetype n = s.size() - 1;
        while (n > 0 && measureSymbolText(s.left(n)) > limit)
            --n;
        s = s.left(n) + QStringLiteral("...");
    }
    return s + QStringLiteral("]");
}

QString clsSymbolData::Value() const
{
    if (SymbolTypeCode::HasMediumFile(eType()))
        return FileNamePart();
    if (QString pseudo = PseudoSymbolValue(eType()); !pseudo.isEmpty())
        return pseudo;
    switch (eType()) {
    case SymbolTypeCode::Text: return TextValue();
    case SymbolTypeCode::Sprite:
        if (auto d = PropertyAs<clsPropertySprite>())
            return d->SpriteName();
        break;
    case SymbolTypeCode::Class:
        if (auto d = PropertyAs<clsPropertyClass>()) {
            QString s = d->className();
            if (!d->Extends().isEmpty())
                s += QStringLiteral("：") + d->Extends();
            return s;
        }
        break;
    case SymbolTypeCode::MovieEmpty:
        if (auto d = PropertyAs<clsPropertyMovieEmp>())
            return d->MovieName();
        break;
    case SymbolTypeCode::Button:
        if (auto d = PropertyAs<clsPropertyButton>())
            return d->ButtonName();
        break;
    case SymbolTypeCode::Koma:
        if (auto d = PropertyAs<clsPropertyKoma>())
            return d->KomaName();
        break;
    case SymbolTypeCode::SymbolFolder:
        if (auto d = PropertyAs<clsPropertySymbolFolder>())
            return d->FolderName();
        break;
    case SymbolTypeCode::LinkSymbol:
        if (auto d = PropertyAs<clsPropertyLinkSymbol>())
            return d->SymbolName();
        break;
    default:
        break;
    }
    return QString();
}

qint32 clsSymbolData::eTypeEx() const
{
    const qint32 type = eType();
    if (type == SymbolTypeCode::LinkSymbol) {
        if (auto link = PropertyAs<clsPropertyLinkSymbol>())
            return link->eTypeEx();
    } else if (type == SymbolTypeCode::SymbolFolder) {
        if (auto folder = PropertyAs<clsPropertySymbolFolder>())
            return folder->Expand() ? SymbolTypeCode::SymbolFolderOpen : SymbolTypeCode::SymbolFolder;
    }
    return type;
}

qint32 clsSymbolData::BackColor() const { return PseudoSymbolBackColor(eType()); }

qint32 clsSymbolData::TypeColor() const
{
    return eType() == SymbolTypeCode::Sprite && blExport() && !LinkClassName().isEmpty() ? 255 : 0;
}


QString clsSymbolData::TypeText() const
{
    return m_property ? m_property->TypeText() : PseudoSymbolTypeText(eType());
}

QString clsSymbolData::TypeTextEx() const
{
    if (!m_property)
        return PseudoSymbolTypeText(eType());
    if (auto link = PropertyAs<clsPropertyLinkSymbol>())
        return QStringLiteral("L:") + link->TypeTextEx();
    if (eType() == SymbolTypeCode::SymbolFolder)
        return QStringLiteral("ﾌｫﾙﾀﾞ");
    return m_property->TypeText();
}

QString clsSymbolData::OptionText() const
{
    SymbolDefinitionPtr definition = m_property;
    if (auto link = PropertyAs<clsPropertyLinkSymbol>())
        definition = link->objPropertyData();
    QString s;
    switch (eTypeEx()) {
    case SymbolTypeCode::Text:
        if (auto text = std::dynamic_pointer_cast<clsPropertyText>(definition)) {
            if (text->blDynamic())
                s = QStringLiteral("*");
            else if (text->FitShapeSymbol())
                s = QStringLiteral("~");
            if (text->blFlashType())
                s += QStringLiteral("$");
        }
        break;
    case SymbolTypeCode::Vector:
        if (auto vector = std::dynamic_pointer_cast<clsPropertyVector>(definition)) {
            if (vector->MorphIndex() != 0)
                s = vector->blDivide() ? QStringLiteral("#") : QStringLiteral("*");
            if (vector->blLineOption())
                s += QStringLiteral("$");
        }
        break;
    default:
        break;
    }
    return s;
}

bool clsSymbolData::blExportEx() const
{
    if (eType() == SymbolTypeCode::Text) {
        if (auto text = PropertyAs<clsPropertyText>())
            return blExport() && (text->blDynamic() || !text->FitShapeSymbol());
    }
    return blExport();
}

QString clsSymbolData::ExportName() const
{
    if (!ObjectName().isEmpty())
        return ObjectName();
    if (eType() == SymbolTypeCode::Class) {
        if (auto cls = PropertyAs<clsPropertyClass>())
            return QStringLiteral("__Packages.") + cls->className();
    }
    return Value();
}

void clsSymbolData::InitDefineID()
{
    ModelRevision::Step();
    if (m_rare) {
        m_rare->defineIds = {0, 0, 0};
        m_rare->defineNum = 0;
    }
    if (auto button = PropertyAs<clsPropertyButton>())
        button->setAutoHitTestSymbol(nullptr);
}

SymbolPtr clsSymbolData::Copy() const
{
    const ModelRevision::Hold madeAnew;
    if (!m_property)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsSymbolData[Copy]"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    auto copy = NewSymbolData();
    copy->setEType(eType());
    copy->setFilePathName(FilePathName());
    m_property->CopyTo(copy->m_property);
    return copy;
}

namespace {
// A stored path that needs no project folder in front: a drive path, and a
// "\"-rooted one (a network path, or an absolute path of this system).
bool isAbsoluteStoredPath(const QString &path)
{
    if (path.startsWith(QLatin1Char('\\')))
        return true;
    return vb::Like(path.toLower(), QStringLiteral("[a-z]:\\*"));
}
} // namespace

void clsSymbolData::Save(clsCSV &csv, const QString &folder) const
{
    auto put = [&csv](const QString &text) {
        csv.setValue(text);
        csv.Right();
    };
    put(QString::number(m_id));
    put(FilePathName().isEmpty() ? QString() : MakeRelativePath(folder, FilePathName()));
    put(TypeText());
    put(ObjectName());
    put(LinkClassName());
    put(!blExport() ? QString() : (blExportTop() ? QStringLiteral("ExportTop") : QStringLiteral("Export")));
    if (m_property)
        m_property->Save(csv);
    csv.CrLf();
}

namespace {

// The type of the type cell at the cursor, one step right after it: the
// stored type texts are matched by their bytes (most symbols' cells are
// those bytes exactly), any other cell by its text.
qint32 takeSymbolType(clsCSV &csv)
{
    static const std::vector<std::pair<QByteArray, qint32>> encoded = [] {
        std::vector<std::pair<QByteArray, qint32>> made;
        for (const TypeRow &row : kTypeTexts) {
            const QString text = QString::fromUtf8(row.text);
            // Only bytes that read back as the text stand for it.
            if (QByteArray bytes = codepage::toAnsi(text); codepage::fromAnsi(bytes) == text)
                made.emplace_back(std::move(bytes), row.code);
        }
        return made;
    }();
    // A library's symbols mostly come in runs of one type: the type read
    // last is tried first.
    thread_local std::size_t last = 0;
    // (compared here: the bytes are a few, and a library compares them once a record)
    const auto is = [](QByteArrayView bytes, const QByteArray &text) {
        return bytes.size() == text.size() && std::memcmp(bytes.data(), text.constData(), std::size_t(text.size())) == 0;
    };
    QByteArrayView bytes;
    if (csv.FieldBytes(bytes) && !encoded.empty()) {
        if (last >= encoded.size() || !is(bytes, encoded[last].first)) {
            last = 0;
            while (last < encoded.size() && !is(bytes, encoded[last].first))
                ++last;
        }
        if (last < encoded.size()) {
            csv.Right();
            return encoded[last].second;
        }
    }
    const qint32 type = SymbolTypeFromText(csv.Value());
    csv.Right();
    return type;
}

} // namespace

void clsSymbolData::Load(clsCSV &csv, const QString &folder)
{
    // One step for the whole record: its fields are set in place, not
    // through the setters, each of which would step again (a library of a
    // million symbols would step the number by the million for one change).
    ModelRevision::Step();
    auto take = [&csv]() { return librarycells::take(csv); };
    m_id = record::takeInt(csv);
    const QString path = take();
    if (path.isEmpty())
        setRare(&Rare::filePathName, QString());
    else if (isAbsoluteStoredPath(path))
        setRare(&Rare::filePathName, path);
    else
        setRare(&Rare::filePathName, CanonicalizePath(folder + path));
    // The type through the factory, so the definition is made and forced IDs apply.
    const qint32 type = takeSymbolType(csv);
    applyType(type, NewRecordDefinition(type));
    const bool withClassName = ProjectFileVersion() >= kLinkClassNameCell;
    if (eType() == SymbolTypeCode::Button) {
        csv.Right();
        if (withClassName)
            csv.Right();
        csv.Right();
        setRare(&Rare::exported, false);
        setRare(&Rare::exportTop, true);
    } else {
        setRare(&Rare::objectName, take());
        if (withClassName)
            setRare(&Rare::linkClassName, take());
        QLatin1StringView plain;
        const bool isPlain = csv.PlainText(plain);
        const QString decoded = isPlain ? QString() : csv.Value();
        csv.Right();
        const auto exportCellIs = [&](QLatin1StringView word) { return isPlain ? plain == word : decoded == word; };
        const bool exportOnly = exportCellIs(QLatin1StringView("Export"));
        setRare(&Rare::exported, exportOnly || exportCellIs(QLatin1StringView("ExportTop")));
        setRare(&Rare::exportTop, !exportOnly);
    }
    if (m_property)
        m_property->Load(csv);
    csv.CrLf();
}

qint32 LinkSymbolFolderChildren(SymbolCollection &symbols, qint32 index, const SymbolPtr &folder)
{
    // (a folder's definition is of its type's class: a library of very many
    // folders is linked without a cast of each)
    const auto *definition = folder && folder->eType() == SymbolTypeCode::SymbolFolder
                                 ? static_cast<const clsPropertySymbolFolder *>(folder->PropertyData())
                                 : nullptr;
    const qint32 count = definition ? definition->LayerCount() : 0;
    // A count beyond the library is a damaged file: the members stop at its end.
    const qint64 last = std::min<qint64>(qint64(index) + count - 1, symbols.Count());
    qint64 i = index;
    while (i <= last) {
        const auto &symbol = symbols.Item(int(i));
        symbol->setParentFolder(folder);
        if (symbol->eType() == SymbolTypeCode::SymbolFolder)
            if (SymbolPtr nested = AsSymbolData(symbol))
                i = LinkSymbolFolderChildren(symbols, qint32(i + 1), nested);
        ++i;
    }
    return qint32(i - 1);
}

const clsSymbolData::Rare clsSymbolData::kNewRare{};

clsSymbolData::Rare &clsSymbolData::rare()
{
    if (!m_rare)
        m_rare = std::make_unique<Rare>();
    return *m_rare;
}

void clsSymbolData::setStoredType(qint32 type)
{
    // (only applyType sets it, for a caller that has stepped the revision)
    // The codes fit a byte.
    setRare(&Rare::type, qint8(std::clamp<qint32>(type, -128, 127)));
}

void clsSymbolData::setParentFolder(std::shared_ptr<TimelineSymbol> folder)
{
    ModelRevision::Step();
    // (a symbol at the top level, as most are, makes no rare members for it)
    if (folder || m_rare)
        rare().parentFolder = folder;
}

void clsSymbolData::setDefineID(qint32 v)
{
    ModelRevision::Step();
    if (v != 0 || m_rare)
        rare().defineIds[slot()] = v;
}

SymbolPtr NewSymbolData() { return makeLibraryObject<clsSymbolData>(); }

SymbolPtr AsSymbolData(const std::shared_ptr<TimelineSymbol> &symbol)
{
    return std::dynamic_pointer_cast<clsSymbolData>(symbol);
}

void InstallLibrarySymbolServices()
{
    SymbolServices services;
    services.newSymbol = [](qint32 type) -> std::shared_ptr<TimelineSymbol> {
        auto symbol = NewSymbolData();
        symbol->setEType(type);
        return symbol;
    };
    services.loadSymbol = [](clsCSV &csv, const QString &folder) -> std::shared_ptr<TimelineSymbol> {
        auto symbol = NewSymbolData();
        symbol->Load(csv, folder);
        return symbol;
    };
    setSymbolServices(std::move(services));
}

} // namespace vantor
