#include "project/MediaLoader.h"

#include "import/vector/clsVector.h"
#include "media/LoadImageToDib.h"
#include "media/sound/SoundFacts.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"

#include <QtEndian>
#include <cstdlib>

namespace vantor {

namespace {

std::shared_ptr<MediaLoader> &installedLoader()
{
    static std::shared_ptr<MediaLoader> loader = std::make_shared<MediaLoader>();
    return loader;
}

} // namespace

bool MediaLoader::SetBitmapData(clsPropertyBmp &definition, const QString &path)
{
    const std::unique_ptr<clsDib> dib = LoadImageToDib(path, false);
    if (!dib)
        return false;
    const QByteArray header = dib->InfoHeader();
    if (header.size() < 16)
        return false;
    const auto *h = reinterpret_cast<const uchar *>(header.constData());
    definition.setWidth(qFromLittleEndian<qint32>(h + 4));
    definition.setHeight(std::abs(qFromLittleEndian<qint32>(h + 8)));
    definition.setBitCount(qFromLittleEndian<quint16>(h + 14));
    return true;
}

bool MediaLoader::SetVecterData(clsPropertyVector &definition, const QString &path)
{
    clsVector vector;
    if (!vector.LoadFromFile(path))
        return false;
    definition.setWidth(vector.Width());
    definition.setHeight(vector.height());
    definition.setInVector(vector.inVector());
    return true;
}

qint32 MediaLoader::SetMovieData(clsPropertyMovie &definition, const QString &path)
{
    auto movie = std::make_shared<clsMovie>();
    if (!movie->LoadFromFile(path))
        return movie->LastError() != 0 ? movie->LastError() : 1;
    definition.setInMovie(movie);
    return 0;
}

bool MediaLoader::ReadWaveMp3Info(clsPropertySound &definition, const QString &path)
{
    return vantor::ReadWaveMp3Info(definition, path);
}

bool MediaLoader::ReadMidiInfo(clsPropertySound &definition, const QString &path, const QString &extension)
{
    return vantor::ReadMidiInfo(definition, path, extension);
}

void MediaLoader::ConvertSoundToWavFiles(clsSymbolData &symbol)
{
    vantor::ConvertSoundToWavFiles(symbol);
}

MediaLoader &mediaLoader()
{
    return *installedLoader();
}

std::shared_ptr<MediaLoader> setMediaLoader(std::shared_ptr<MediaLoader> loader)
{
    std::shared_ptr<MediaLoader> previous = std::move(installedLoader());
    installedLoader() = loader ? std::move(loader) : std::make_shared<MediaLoader>();
    return previous;
}

} // namespace vantor
