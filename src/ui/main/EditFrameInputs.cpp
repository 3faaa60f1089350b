/*
 * Takes a fingerprint of a finished compile and later checks it against the present. AfterCompile
 * stores the settings, the model revision and a stat of the canvas movie and of each linked movie;
 * Holds compares all of these again. The linked movies come from a walk through the compiled
 * layers, which is skipped when the previous record still fits. The fingerprint has to be taken
 * after the movie is written, since a later write changes the file's size or time.
 */
#include "ui/main/EditFrameInputs.h"

#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"

#include <QFile>
#include <sys/stat.h>
#include <unordered_set>

namespace vantor {

namespace {
// The compiler shows a link symbol from this version on only.
constexpr qint32 LinksFromVersion = 5;

// Collects the host paths in hosts, going down recursively from layers to symbols and back to
// layers. Two link symbols naming the same movie give two entries, which only costs a second stat.
struct LinkWalk {
    QString folder;
    std::unordered_set<const void *> seen;
    std::vector<QString> hosts;

    void symbol(const TimelineSymbol *s)
    {
        // A symbol is entered once per walk, so shared symbols cost nothing more and a cycle
        // cannot recurse forever.
        if (!s || !seen.insert(s).second)
            return;
        const TimelineSymbolDefinition *def = s->PropertyData();
        if (!def)
            return;
        if (s->eType() == SymbolTypeCode::LinkSymbol) {
            link(dynamic_cast<const clsPropertyLinkSymbol *>(def));
            return;
        }
        if (def->hasColLayer())
            if (const auto inner = def->colLayer())
                layers(*inner, 1, inner->Count());
        symbol(def->UpSymbol().get());
        for (const auto &image : def->colKomas())
            symbol(image.get());
    }
    void layers(const LayerCollection &list, qint32 first, qint32 last)
    {
        // Layers count from 1, and the range is clamped: first 0 and last 9 over 4 layers visits 1
        // to 4.
        for (qint32 i = std::max(first, 1); i <= std::min(last, list.Count()); ++i)
            if (const auto &layer = list.Item(i))
                symbol(layer->SymbolData().get());
    }
    // As the compiler looks for the movie: beside the canvas movie, a
    // rooted address never.
    void link(const clsPropertyLinkSymbol *def)
    {
        if (!def || def->URL().startsWith(QLatin1Char('/')))
            return;
        QString url = def->URL();
        url.replace(QLatin1Char('/'), QLatin1Char('\\'));
        hosts.push_back(toHostPath(CanonicalizePath(folder + url)));
    }
};
} // namespace

EditFrameInputs::OutsideFile EditFrameInputs::look(const QString &host)
{
    // A path that cannot be read keeps the defaults (no file, size 0, time 0), so a missing movie
    // equals itself on the next look and differs once it appears.
    OutsideFile file;
    file.host = host;
    struct stat st {};
    if (!host.isEmpty() && ::stat(QFile::encodeName(host).constData(), &st) == 0) {
        file.isFile = !S_ISDIR(st.st_mode);
        file.size = qint64(st.st_size);
        file.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return file;
}

std::vector<QString> EditFrameInputs::linkedMovies(const Settings &settings)
{
    if (!settings.layers || settings.swfVersion < LinksFromVersion)
        return {};
    LinkWalk walk;
    walk.folder = GetFolderPath(settings.path);
    walk.layers(*settings.layers, settings.first, settings.last);
    return std::move(walk.hosts);
}

bool EditFrameInputs::linksAsFor(const Settings &settings, quint64 revision) const
{
    const Settings &s = m_settings;
    // Fonts and editIndex are left out of the comparison as well, for the walk reads neither.
    return m_compiled && m_revision == revision && s.layers == settings.layers &&
           s.library == settings.library && s.first == settings.first && s.last == settings.last &&
           s.swfVersion == settings.swfVersion && s.path == settings.path;
}

EditFrameInputs EditFrameInputs::AfterCompile(const Settings &settings, const EditFrameInputs *before,
                                              quint64 revision)
{
    EditFrameInputs inputs;
    inputs.m_compiled = true;
    inputs.m_settings = settings;
    // Read after the compile: what it wrote into the model (the symbols'
    // define IDs, the fonts' first frames) is part of what it was made from.
    inputs.m_revision = ModelRevision::Current();
    // The older list is reused only if its revision, taken when that compile ended, equals the one
    // at this compile's start.
    inputs.m_linked = before && before->linksAsFor(settings, revision) ? before->m_linked : linkedMovies(settings);
    inputs.m_files.reserve(inputs.m_linked.size() + 1);
    inputs.m_files.push_back(look(toHostPath(settings.path)));
    for (const QString &host : inputs.m_linked)
        inputs.m_files.push_back(look(host));
    return inputs;
}

bool EditFrameInputs::Holds(const Settings &settings) const
{
    // The checks in memory come first, so the files are only looked at when everything else
    // matches.
    if (!m_compiled || m_revision != ModelRevision::Current() || !(m_settings == settings))
        return false;
    for (const OutsideFile &file : m_files)
        if (!(look(file.host) == file))
            return false;
    return true;
}

} // namespace vantor
