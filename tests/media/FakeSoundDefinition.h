/*
 * Keeps what the sound functions report about a file, so that a test can check it. They store
 * through the setters and read back through the getters, while tests use the fields directly.
 */
#pragma once
// A sound definition with the setters the fact and work-file functions use.
#include <QString>

namespace vantor::test {

struct FakeSoundDefinition {
    // The numbers start at -1, so a stored 0 can be told from a value that was not set.
    qint32 format = -1, subFormat = -1, rate = -1, bitRate = -1, totalSec = -1, samples = -1, frames = -1;
    bool stereo = false, bits16 = false;
    QString title = QStringLiteral("unset"), info = QStringLiteral("unset");
    // There is no setter for this one: a test assigns it itself.
    bool wavRead = true;
    qint32 wavFileNum = 0;

    void setEFormat(qint32 v) { format = v; }
    void setESubFormat(qint32 v) { subFormat = v; }
    void setSampleRate(qint32 v) { rate = v; }
    void setBitRate(qint32 v) { bitRate = v; }
    void setTotalSec(qint32 v) { totalSec = v; }
    void setSamplesCount(qint32 v) { samples = v; }
    void setFrames(qint32 v) { frames = v; }
    void setblStereo(bool v) { stereo = v; }
    void setbl16Bits(bool v) { bits16 = v; }
    void setStrTitle(const QString &v) { title = v; }
    void setStrInfo(const QString &v) { info = v; }
    qint32 eFormat() const { return format; }
    bool bl16Bits() const { return bits16; }
    bool blStereo() const { return stereo; }
    bool blWavRead() const { return wavRead; }
    void setWavFileNum(qint32 v) { wavFileNum = v; }
};

} // namespace vantor::test
