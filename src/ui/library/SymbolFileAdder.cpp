#include "ui/library/SymbolFileAdder.h"
#include "foundation/LoadRefusal.h"

#include "foundation/SettingKeys.h"
#include "foundation/Startup.h"
#include "media/CollectionSusie.h"
#include "media/sound/SoundFacts.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "platform/MessageSink.h"
#include "project/FolderMembership.h"
#include "project/MediaLoader.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"
#include "ui/properties/PropertyDialogs.h"
#include "ui/shell/MainWindowServices.h"

namespace vantor {

namespace {
const QString LoadErrorTitle = QStringLiteral("読み込みエラー");

void loadFailure(const QString &path)
{
    MsgBox(TakeLoadFailureText(path), Msg::Critical, LoadErrorTitle);
}

bool isMidiType(const QString &ext)
{
    return ext == QLatin1String("mid") || ext == QLatin1String("mld") || ext == QLatin1String("mmf");
}
} // namespace

QString SymbolFileExtension(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

qint32 SymbolTypeForExtension(const QString &ext)
{
    static const struct {
        const char *ext;
        qint32 type;
    } table[] = {{"jpg", SymbolTypeCode::Bitmap},  {"jpeg", SymbolTypeCode::Bitmap}, {"bmp", SymbolTypeCode::Bitmap},
                 {"gif", SymbolTypeCode::Bitmap},  {"png", SymbolTypeCode::Bitmap},  {"pdr", SymbolTypeCode::Vector},
                 {"swf", SymbolTypeCode::Vector},  {"svg", SymbolTypeCode::Vector},  {"svgz", SymbolTypeCode::Vector},
                 {"mp3", SymbolTypeCode::Sound},   {"wav", SymbolTypeCode::Sound},   {"rmp", SymbolTypeCode::Sound},
                 {"mid", SymbolTypeCode::Sound},   {"mld", SymbolTypeCode::Sound},   {"mmf", SymbolTypeCode::Sound},
                 {"txt", SymbolTypeCode::Text},    {"text", SymbolTypeCode::Text},   {"flv", SymbolTypeCode::Movie}};
    for (const auto &row : table)
        if (ext == QLatin1String(row.ext))
            return row.type;
    return SusiePlugins().IsSupportedExt(QStringLiteral("x.") + ext) ? SymbolTypeCode::Bitmap : 0;
}

QString AddSymbolFileFilter()
{
    const QChar nul(QChar::Null);
    const QString all = QStringLiteral(
        "*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.swf;*.pdr;*.svg;*.svgz;*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf;*.txt;*.text;*.flv");
    QString filter = QStringLiteral("追加可能なファイル (") + all + QLatin1Char(')') + nul + all + nul;
    filter += GetImageFileFilter();
    if (!filter.endsWith(nul))
        filter += nul;
    const QString sounds = QStringLiteral("*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf");
    filter += QStringLiteral("サウンドファイル (") + sounds + QLatin1Char(')') + nul + sounds + nul;
    filter += QStringLiteral("テキストファイル (*.txt;*.text)") + nul + QStringLiteral("*.txt;*.text") + nul;
    filter += QStringLiteral("動画ファイル (*.flv)") + nul + QStringLiteral("*.flv") + nul;
    filter += QStringLiteral("全てのファイル (*.*)") + nul + QStringLiteral("*.*") + nul;
    return filter;
}

bool AddSymbolItem_File(MainWindowServices &main, QWidget *owner, const QString &path, qint32 &position,
                        const AddSymbolAtCursor &addAtCursor)
{
    ProjectState &project = main.project();
    SymbolCollection &symbols = *project.colSymbol();
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setFilePathName(path);
    const QString ext = SymbolFileExtension(path);
    const qint32 type = SymbolTypeForExtension(ext);
    MediaLoader &loader = mediaLoader();
    bool ok = false;
    symbol->setEType(type);
    switch (type) {
    case SymbolTypeCode::Bitmap:
        if (auto bitmap = symbol->PropertyAs<clsPropertyBmp>())
            ok = loader.SetBitmapData(*bitmap, path);
        if (!ok)
            loadFailure(path);
        break;
    case SymbolTypeCode::Vector:
        if (auto vector = symbol->PropertyAs<clsPropertyVector>())
            ok = loader.SetVecterData(*vector, path);
        if (!ok)
            loadFailure(path);
        break;
    case SymbolTypeCode::Sound:
        if (auto sound = symbol->PropertyAs<clsPropertySound>()) {
            const bool midi = isMidiType(ext);
            ok = midi ? loader.ReadMidiInfo(*sound, path, ext) : loader.ReadWaveMp3Info(*sound, path);
            // A refused WAVE file has had its one message.
            if (!ok && (midi || !WaveRefusalTold()))
                loadFailure(path);
            else if (midi && project.SWFVersion() > 4)
                MsgBox(sound->SubFormatName() + QStringLiteral("形式のサウンドファイルはSWF4でしか使用できません。\r\n正しく再生されません。"),
                       Msg::Exclamation);
        }
        break;
    case SymbolTypeCode::Text:
        if (auto text = symbol->PropertyAs<clsPropertyText>()) {
            if (!loader.SetTextData(*text, path))
                loadFailure(path);
            else
                ok = AddNewTextSymbol(project, *symbol, newTextSymbolDialog(owner));
        }
        break;
    case SymbolTypeCode::Movie:
        if (auto movie = symbol->PropertyAs<clsPropertyMovie>()) {
            const qint32 code = loader.SetMovieData(*movie, path);
            ok = code == 0;
            if (code == 1)
                MsgBox(QStringLiteral("ファイルのオープンに失敗しました。\r\nファイルが使用中の場合は、閉じてから読み込んで下さい。"),
                       Msg::Critical, LoadErrorTitle);
            else if (!ok)
                loadFailure(path);
        }
        break;
    default:
        MsgBox(QStringLiteral("不明な形式のファイルが指定されました。"), Msg::Exclamation, LoadErrorTitle);
        break;
    }
    if (!ok) {
        if (position != 0)
            --position;
        return false;
    }
    symbol->setID(GetSymbolID(symbols));
    if (position == 0) {
        if (addAtCursor)
            addAtCursor(symbol);
    } else {
        bool after = false;
        position = AddSymbolData(symbols, position, symbol, false, after);
    }
    if (type == SymbolTypeCode::Sound && GetFlgWaveDisp())
        if (auto sound = symbol->PropertyAs<clsPropertySound>();
            sound && sound->blWavRead() && SoundFormatCode::IsSampled(sound->eFormat()))
            loader.ConvertSoundToWavFiles(*symbol);
    main.markProjectModified();
    return true;
}

} // namespace vantor
