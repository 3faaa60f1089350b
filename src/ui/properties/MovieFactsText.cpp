#include "ui/properties/MovieFactsText.h"

#include "media/sound/VBMP3.h"
#include "model/library/clsMovie.h"

#include <cmath>

namespace vantor {

namespace {
constexpr qint32 MillisecondsPerSecond = 1000;
const QString Crlf = QStringLiteral("\r\n");
} // namespace

QString MovieTimeText(qint32 milliseconds)
{
    QString text = FormatTimeText(milliseconds, MillisecondsPerSecond);
    text.replace(QLatin1Char(':'), QStringLiteral("m "));
    return text + QLatin1Char('s');
}

QString FrameRateText(float fps)
{
    const double rounded = std::round(double(fps) * 100.0) / 100.0;
    return QString::number(rounded, 'g', 15);
}

QString MovieFactsText(const clsMovie &movie)
{
    QString text = QStringLiteral("総再生時間    ：") + MovieTimeText(movie.EndTime()) + Crlf;
    text += Crlf + QStringLiteral("***** ビデオ情報 *****") + Crlf;
    text += QStringLiteral("フレームレート：") + FrameRateText(movie.FrameRate()) + QStringLiteral("fps") + Crlf;
    text += QStringLiteral("総フレーム数  ：") + QString::number(movie.FrameCount()) + Crlf;
    text += QStringLiteral("ビデオ形式    ：") + movie.CodecName() + Crlf;
    text += QStringLiteral("サイズ        ：幅[") + QString::number(movie.Width()) + QStringLiteral("] × 高さ[")
            + QString::number(movie.height()) + QStringLiteral("]");
    if (movie.blAudioData() && movie.inPropertySound()) {
        const clsPropertySound &sound = *movie.inPropertySound();
        text += Crlf + Crlf + QStringLiteral("***** オーディオ情報 *****") + Crlf;
        text += QStringLiteral("サンプルレート：") + QString::number(sound.sampleRate()) + QStringLiteral("Hz") + Crlf;
        text += QStringLiteral("総サンプル数  ：") + QString::number(sound.SamplesCount()) + Crlf;
        text += QStringLiteral("音声形式      ：") + sound.FormatName() + QLatin1Char('(')
                + (sound.blStereo() ? QStringLiteral("Stereo") : QStringLiteral("Mono")) + QLatin1Char(')');
    }
    return text;
}

} // namespace vantor
