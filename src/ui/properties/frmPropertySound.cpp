/*
 * Edits a sound symbol's file, waveform flag and export settings, for one symbol or a selection.
 * setSymbolData() or setColEditSymbol() fills the controls and m_current, the definition whose
 * title and details are on show. browse() reads a newly picked file into a fresh definition and
 * sets m_fileChanged, but no symbol changes until store() runs. store() then sends the edited
 * symbols through ApplySoundProperty(), which shares m_done and m_wavFileNum between them, so that
 * one conversion serves the whole selection.
 */
#include "ui/properties/frmPropertySound.h"

#include "foundation/Paths.h"
#include "foundation/SettingKeys.h"
#include "foundation/ShellDialogs.h"
#include "media/sound/SoundFacts.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsPropertySound.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "platform/MessageSink.h"
#include "project/MediaLoader.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/shell/HandlerErrors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

namespace {
// Projects of version 5 and up get the warning that these formats play only in SWF4; version 4
// passes without it.
constexpr int FirstMidiVersionWarned = 5;
// The label and the pattern list each end in a null character, the layout of a Windows file dialog
// filter, so the nulls are part of the data.
const QString SoundFilter = QStringLiteral("サウンドファイル (*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf)")
                            + QChar(0) + QStringLiteral("*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf") + QChar(0);
} // namespace

frmPropertySound::frmPropertySound(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("サウンドのプロパティ"))
{
    setObjectName(QStringLiteral("frmPropertySound"));
    m_fileName = new FileNameLabel(this);
    m_fileName->setMinimumWidth(320);
    m_browse = FileNameLabel::newBrowseButton(this);
    auto *infoGroup = new QGroupBox(QStringLiteral("情報"), this);
    infoGroup->setObjectName(QStringLiteral("picFraInfo"));
    m_info = new QLabel(infoGroup);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info->setMinimumHeight(90);
    (new QVBoxLayout(infoGroup))->addWidget(m_info);
    m_wavRead = new TriCheckBox(QStringLiteral("WAVE波形を表示する"), this);
    m_wavRead->setObjectName(QStringLiteral("chkWavRead"));
    m_linkage = new LinkageGroup(QStringLiteral("空欄時は「ファイル名」が識別子になります"), this);
    m_id = newIDBox();

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(m_browse);
    auto *idRow = new QHBoxLayout;
    idRow->addStretch(1);
    idRow->addWidget(new QLabel(QStringLiteral("ID："), this));
    idRow->addWidget(m_id);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(infoGroup);
    layout->addWidget(m_wavRead);
    layout->addWidget(m_linkage);
    layout->addLayout(idRow);
    layout->addLayout(buttonRow());

    connect(m_browse, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("Sub cmdBrowse_Click()"), [this] { browse(); }); });
}

void frmPropertySound::showInfo()
{
    if (!m_current) {
        m_info->clear();
        return;
    }
    m_info->setText(QStringLiteral("曲名        ：") + m_current->strTitle() + QStringLiteral("\r\n") + m_current->strInfo());
}

void frmPropertySound::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_current = m_symbol->PropertyAs<clsPropertySound>();
    m_fileName->setPath(m_symbol->FilePathName());
    m_wavRead->setTicked(m_current && m_current->blWavRead());
    m_linkage->fill(*m_symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    showInfo();
}

void frmPropertySound::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    QString file = symbols.isEmpty() ? QString() : symbols.first()->FilePathName();
    int wavRead = 0;
    // An empty path marks files that differ, and it stays empty: with a.mp3, b.mp3, a.mp3 the
    // second symbol clears it and the third no longer matches it.
    for (const auto &symbol : symbols) {
        if (symbol->FilePathName() != file)
            file.clear();
        if (auto sound = symbol->PropertyAs<clsPropertySound>(); sound && sound->blWavRead())
            ++wavRead;
    }
    m_fileName->setPath(file);
    SetMultiCheck(m_wavRead, wavRead, int(symbols.size()));
    m_linkage->fillMulti(symbols);
    m_id->clear();
    m_id->setEnabled(false);
    // Song information appears only when the selection shares one file; the first symbol's
    // definition then speaks for all.
    if (!file.isEmpty())
        m_current = symbols.first()->PropertyAs<clsPropertySound>();
    showInfo();
}

void frmPropertySound::browse()
{
    const QString path = ShowOpenFileDialog(this, SoundFilter, QString(), QString(), QString(), 0, 0);
    if (path.isEmpty())
        return;
    // The file is read into a definition of its own, so a refused file leaves m_current and the
    // shown path as they were.
    auto definition = std::make_shared<clsPropertySound>();
    const QString extension = GetFileExtension(path).toLower();
    bool read = false;
    bool told = false;
    if (extension == QLatin1String("mp3") || extension == QLatin1String("wav") || extension == QLatin1String("rmp")) {
        read = mediaLoader().ReadWaveMp3Info(*definition, path);
        told = !read && WaveRefusalTold();
    } else if (extension == QLatin1String("mid") || extension == QLatin1String("mld")
               || extension == QLatin1String("mmf")) {
        read = mediaLoader().ReadMidiInfo(*definition, path, extension);
        if (read && ProjectSWFVersion() >= FirstMidiVersionWarned)
            MsgBox(definition->SubFormatName()
                       + QStringLiteral("形式のサウンドファイルはSWF4でしか使用できません。\r\n正しく再生されません。"),
                   Msg::Exclamation);
    }
    // A file of any other kind has nothing a sound symbol could play.
    if (!read) {
        // A refused WAVE file has had its one message.
        if (!told)
            MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), Msg::Critical, QStringLiteral("読み込みエラー"));
        return;
    }
    // Without this flag ApplySoundProperty() would write the path but keep the old definition, so
    // it is set only after a successful read.
    m_fileChanged = true;
    m_current = definition;
    m_fileName->setPath(path);
    showInfo();
}

void frmPropertySound::ApplySoundProperty(clsSymbolData &symbol)
{
    if (!m_fileName->path().isEmpty()) {
        symbol.setFilePathName(m_fileName->path());
        if (m_fileChanged && m_current) {
            // Each symbol gets a definition of its own: a shared one would
            // make later edits of one symbol change the others.
            std::shared_ptr<SymbolDefinition> copy;
            m_current->CopyTo(copy);
            symbol.setPropertyData(copy);
        }
    }
    // Fetched only now, because the block above may have replaced the definition; an earlier
    // pointer would put the waveform flag on the old one.
    const auto sound = symbol.PropertyAs<clsPropertySound>();
    // The waveform flag first: the work file below is made only when it is on.
    if (sound && !m_wavRead->isGrey())
        sound->setblWavRead(m_wavRead->isTicked());
    if (sound && !m_fileName->path().isEmpty() && m_fileChanged) {
        // The first symbol sets m_done whether or not a conversion took place, so the following
        // symbols skip this block and take the same m_wavFileNum. If NextWavFileNum() gives 8
        // after the conversion, 7 is stored; without a conversion the number stays 0.
        if (!m_done && GetFlgWaveDisp()
            && SoundFormatCode::IsSampled(sound->eFormat())) {
            if (ConvertSoundToWavFiles(symbol))
                m_wavFileNum = NextWavFileNum() - 1;
        }
        m_done = true;
        sound->setWavFileNum(m_wavFileNum);
    }
    m_linkage->store(symbol, false);
}

bool frmPropertySound::store()
{
    applyToEdited(m_id, [this](clsSymbolData &symbol) { ApplySoundProperty(symbol); });
    // The object name is written for a single symbol only, since a selection would otherwise end
    // up with one name on all its symbols.
    if (!isMultiSelection())
        m_symbol->setObjectName(m_linkage->txtObjectName()->text());
    return true;
}

} // namespace vantor
