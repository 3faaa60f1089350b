#pragma once
// Headers of the sound files besides plain MP3 and MIDI: MFi melodies
// (".mld"), SMAF files (".mmf") and RIFF "WAVE"/"RMP3" files. Plain readers:
// every length they meet comes from the file and is checked against it.
#include "platform/sound/WaveFormat.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vantor {

// The largest sound file read whole (as the sound decoder takes it).
constexpr qint64 kMaxSoundFileBytes = qint64(1) << 30;

struct MFiInfo {
    QString Title;
    quint8 Source = 0;
    QString Version;
    QString Date;
    QString Rights;
    QString Protection;
};

struct SmafInfo {
    QString SongTitle;
    QString Rights;
    QString Artist;
    QString Lyricist;
    QString Composer;
    QString Arranger;
    QString Vendor;
};

// An empty record for a file that cannot be read or is not MFi ("melo").
MFiInfo ReadMFiInfo(const QString &path);
// An empty record for a file that cannot be read or is not SMAF ("MMMD").
SmafInfo ReadSMAFInfo(const QString &path);

// True for a RIFF "WAVE" or "RMP3" file with a "data" chunk; data then holds
// the chunk's bytes (those the file really has), linear PCM of 24 or 32 bits
// narrowed to the 16 bits a movie carries. Left as it was on False.
bool IsRiffWaveFile(const QString &path, QByteArray &data);
// The format tag of the first "fmt " chunk of a RIFF "WAVE" file, else -1;
// for WAVE_FORMAT_EXTENSIBLE the tag of its sub-format (1 for PCM).
qint32 GetWaveFormatTag(const QString &path);
// The first "fmt " chunk of a RIFF "WAVE" file (a chunk of 2 to 15 bytes
// gives its tag only); false when there is none.
bool GetWaveFormat(const QString &path, sound::WaveFormat &format);
// Offset of the "data" chunk's bytes in a RIFF "WAVE" file held in memory,
// with its size (clamped to the bytes present) in size; 0 when the bytes are
// not RIFF "WAVE" or hold no "data" chunk (size then untouched).
qint32 FindWaveDataChunk(const QByteArray &bytes, qint32 &size);

} // namespace vantor
