/*
 * Builds the display texts about library symbols from their definitions. SymbolInfoLine branches
 * on the symbol type and hands the figures of sounds and movies to SoundInfoLine and
 * MovieInfoLine, which work from plain values and need no symbol. SymbolHoverText starts from the
 * collection instead: it names one entry and, for a folder, walks the positions right behind it,
 * where the members lie. The functions change no symbol; a missing definition or a position out of
 * range gives an empty text.
 */
#include "ui/library/SymbolInfoText.h"

#include "foundation/AppFolder.h"
#include "media/sound/VBMP3.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "project/ProjectState.h"

#include <cmath>

namespace vantor {

namespace {
const QString CrLf = QStringLiteral("\r\n");

QString sizeText(qint32 w, qint32 h)
{
    return QStringLiteral("幅：%1 高さ：%2").arg(w).arg(h);
}

// "0.00" shown as a number: 29.97 stays, 30.00 becomes 30.
QString rateText(double rate)
{
    // A float rate of 29.97 arrives here as 29.969999...; rounding to two decimals gives 29.97
    // again, and the 'g' format drops trailing zeros. 23.976 is shown as 23.98.
    const double rounded = std::round(rate * 100.0) / 100.0;
    return QString::number(rounded, 'g', 10);
}

QString memberName(const clsSymbolData &symbol)
{
    // Types that come from a file are told by its path, the others by their Value.
    switch (symbol.eType()) {
    case SymbolTypeCode::Bitmap:
    case SymbolTypeCode::Sound:
    case SymbolTypeCode::Vector:
        return symbol.TypeTextEx() + QStringLiteral("：") + toDisplayPath(symbol.FilePathName());
    default:
        return symbol.TypeTextEx() + QStringLiteral("：") + symbol.Value();
    }
}

qint32 membersOf(const clsSymbolData &symbol)
{
    if (symbol.eType() != SymbolTypeCode::SymbolFolder)
        return 0;
    const auto folder = symbol.PropertyAs<clsPropertySymbolFolder>();
    // A negative count is taken as 0, so a walk that adds it to a position never steps back.
    return folder ? std::max(0, folder->LayerCount()) : 0;
}
} // namespace

QString SoundInfoLine(const QString &subFormat, const QString &title, qint32 bitRate, qint32 sampleRate, bool stereo,
                      qint32 totalSec)
{
    // A bit rate of 0 is written as VBR, since there is no single number to show.
    return subFormat + QStringLiteral(" 「曲名：") + title + QStringLiteral("」") + CrLf + QStringLiteral(" [")
           + (bitRate != 0 ? QString::number(bitRate) + QStringLiteral("bps") : QStringLiteral("VBR"))
           + QLatin1Char(' ') + QString::number(sampleRate) + QStringLiteral("Hz ")
           + (stereo ? QStringLiteral("Stereo") : QStringLiteral("Mono")) + QLatin1Char(' ')
           + QString::number(totalSec) + QStringLiteral("秒]");
}

QString MovieInfoLine(qint32 width, qint32 height, qint32 durationMs, float movieRate, float projectRate)
{
    // The colon becomes "m " and the line below adds the "s", so a text such as 1:05 reads 1m 05s.
    const QString time = FormatTimeText(durationMs, 1000).replace(QLatin1Char(':'), QStringLiteral("m "));
    const auto frames = [durationMs](double rate) {
        // Rounds up to whole frames: at 30 fps, 1000 ms gives 30 + 0.999999, so 30, while 1001 ms
        // gives 30.03 + 0.999999, so 31. Adding slightly less than 1 keeps an exact count from
        // gaining a frame.
        return QString::number(qint64(std::floor(rate * durationMs / 1000.0 + 0.999999)));
    };
    return sizeText(width, height) + QStringLiteral(" 再生時間：") + time + QStringLiteral("s") + CrLf
           + QStringLiteral(" 必要フレーム数：") + frames(movieRate) + QStringLiteral(" [") + rateText(movieRate)
           + QStringLiteral("fps] (") + frames(projectRate) + QStringLiteral(" [") + rateText(projectRate)
           + QStringLiteral("fps])]");
}

QString SymbolInfoLine(const clsSymbolData &symbol, const ProjectState &project)
{
    const SymbolDefinition *definition = symbol.PropertyData();
    // The size is read through this pointer before the type is looked at, so the check has to come
    // first.
    if (!definition)
        return QString();
    const qint32 w = definition->Width(), h = definition->height();
    switch (symbol.eType()) {
    case SymbolTypeCode::Bitmap:
    case SymbolTypeCode::MovieEmpty:
        return sizeText(w, h);
    case SymbolTypeCode::Text: {
        const QString font = definition->FontName();
        // A text without a size shows dashes in place of two zeros.
        if (w + h == 0)
            return font + QStringLiteral(" (幅：- 高さ：-)");
        return font + QStringLiteral(" (") + sizeText(w, h) + QLatin1Char(')');
    }
    case SymbolTypeCode::Sound: {
        const auto sound = symbol.PropertyAs<clsPropertySound>();
        if (!sound)
            return QString();
        // MIDI has no bit rate, sample rate or channel figures to show, so its line ends after the
        // title.
        if (sound->eFormat() == SoundFormatCode::Midi)
            return sound->SubFormatName() + QStringLiteral(" 「曲名：") + sound->strTitle() + QStringLiteral("」");
        return SoundInfoLine(sound->SubFormatName(), sound->strTitle(), sound->BitRate(), sound->sampleRate(),
                             sound->blStereo(), sound->TotalSec());
    }
    case SymbolTypeCode::Vector: {
        QString line = sizeText(w, h);
        // A MorphID of 0 means there is no morph target, and the line stays at the size alone.
        if (const auto vector = symbol.PropertyAs<clsPropertyVector>(); vector && vector->MorphID() != 0)
            line += QStringLiteral(" [ >> ID:") + QString::number(vector->MorphID()) + QLatin1Char(']');
        return line;
    }
    case SymbolTypeCode::Sprite:
        return sizeText(w, h) + CrLf + QStringLiteral("クラス：") + symbol.LinkClassName();
    case SymbolTypeCode::Movie: {
        const auto movie = symbol.PropertyAs<clsPropertyMovie>();
        const std::shared_ptr<clsMovie> mv = movie ? movie->inMovie() : nullptr;
        // A movie whose file was never read has nothing to tell.
        if (!mv || mv->FrameCount() == 0)
            return QString();
        // StartFrame counts from 1, the frame records from 0. For 300 frames a start of 0 becomes
        // 1 and reads record 0, a start of 500 becomes 300 and reads record 299. The clamp needs
        // at least one frame, which the check above ensures.
        const qint32 startFrame = std::clamp(movie->StartFrame(), 1, mv->FrameCount());
        const qint32 start = mv->VideoFrameRec(startFrame - 1).TimeStamp;
        // The play time runs from the start frame's time stamp to the movie's end, so a later
        // start shortens both the time and the frame counts.
        return MovieInfoLine(mv->Width(), mv->height(), mv->EndTime() - start, mv->FrameRate(),
                             project.ProjectFrameRate());
    }
    case SymbolTypeCode::Koma: {
        const auto koma = symbol.PropertyAs<clsPropertyKoma>();
        if (!koma)
            return QString();
        return QStringLiteral("総コマ数：") + QString::number(koma->colKomas().size()) + QStringLiteral(" [")
               + QString::number(koma->DispCount()) + QStringLiteral("] (") + sizeText(w, h) + QLatin1Char(')');
    }
    case SymbolTypeCode::Class: {
        const auto cls = symbol.PropertyAs<clsPropertyClass>();
        if (!cls)
            return QString();
        return QStringLiteral("クラス名：") + cls->classNameEx() + CrLf + QStringLiteral("継承：") + cls->ExtendsEx();
    }
    case SymbolTypeCode::LinkSymbol: {
        const auto link = symbol.PropertyAs<clsPropertyLinkSymbol>();
        // A link to a sound has no width and height worth telling.
        if (!link || link->eSymbolType() == SymbolTypeCode::Sound)
            return QString();
        return sizeText(w, h);
    }
    default:
        return QString();
    }
}

QString SymbolHoverText(const SymbolCollection &symbols, qint32 position)
{
    if (position < 1 || position > symbols.Count())
        return QString();
    const SymbolPtr symbol = AsSymbolData(symbols.Item(position));
    if (!symbol)
        return QString();
    QString text = memberName(*symbol);
    const qint32 n = membersOf(*symbol);
    if (symbol->eType() != SymbolTypeCode::SymbolFolder)
        return text;
    const qint32 end = std::min(symbols.Count(), position + n);
    // Up to 16 entries are scanned in full, a larger folder only over its first 15 positions. At
    // position 10 with 20 members, end is 30 and scanTo 25, which leaves room for the closing "…"
    // line.
    const qint32 scanTo = n > 16 ? std::min(end, position + 15) : end;
    qint32 i = position + 1;
    int lines = 0;
    int lastTee = -1;
    for (; i <= scanTo; ++i) {
        const SymbolPtr member = AsSymbolData(symbols.Item(i));
        if (!member)
            continue;
        text += CrLf;
        // Index of the "├" about to be added, one past the leading space; the last one is turned
        // into a corner after the loop.
        lastTee = int(text.size()) + 1;
        text += QStringLiteral(" ├") + memberName(*member);
        ++lines;
        // A nested folder takes one line and its own members are jumped over: one at 12 with 3
        // members sets i to 15, and the loop goes on at 16.
        i += membersOf(*member);
    }
    // i stands behind the last entry covered. If the folder goes on from there, the "…" line
    // closes the tree; otherwise the last member's "├" becomes "└". A nested folder's jump can
    // carry i past end, and then nothing is left to hint at.
    if (i <= end)
        text += CrLf + QStringLiteral(" └ …");
    else if (lines > 0)
        text[lastTee] = QChar(0x2514);
    return text;
}

} // namespace vantor
