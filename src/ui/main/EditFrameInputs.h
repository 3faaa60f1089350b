#pragma once
// What one compile of the canvas frame was made from: the model as
// ModelRevision stood just after it (the compile's own bookkeeping
// included), the frame, the layers and the project settings that reach the
// movie, and the files outside the model the picture depends on: the
// canvas movie itself and each movie beside it that a link symbol of the
// compiled layers names (there or not, its size and time). While all of
// them hold, a compile would make the same movie again.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace vantor {

class EditFrameInputs {
public:
    // The settings a compile is asked with.
    struct Settings {
        const LayerCollection *layers = nullptr;
        const void *library = nullptr;
        const void *fonts = nullptr;
        qint32 frame = 0;
        qint32 first = 0;
        qint32 last = 0;
        qint32 selIndex = 0;
        qint32 swfVersion = 0;
        qint32 editIndex = 0;
        // The canvas movie's path, in the stored form.
        QString path;
        bool operator==(const Settings &) const = default;
    };

    // Nothing compiled: holds for no settings.
    EditFrameInputs() = default;
    // Read just after a compile of settings succeeded. The movies beside it
    // are those the compile before found (before, when given) when the
    // model stood from that compile's end to this one's start (revision:
    // ModelRevision then) and every setting but the frame and the selected
    // layer is the same: a step along the timeline does not walk the layers
    // for them again. What a compile writes into the model (define IDs,
    // fonts' first frames) names no movie.
    static EditFrameInputs AfterCompile(const Settings &settings, const EditFrameInputs *before = nullptr,
                                        quint64 revision = 0);
    bool Holds(const Settings &settings) const;

private:
    struct OutsideFile {
        QString host;
        bool isFile = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const OutsideFile &) const = default;
    };
    static OutsideFile look(const QString &host);
    // Every movie a link symbol of the compiled layers names beside the
    // canvas movie, nested sprites and button states included.
    static std::vector<QString> linkedMovies(const Settings &settings);

    // Whether the movies beside that settings name at the revision are the
    // ones linked.
    bool linksAsFor(const Settings &settings, quint64 revision) const;

    bool m_compiled = false;
    Settings m_settings;
    // The movies beside, as linkedMovies found them.
    std::vector<QString> m_linked;
    quint64 m_revision = 0;
    std::vector<OutsideFile> m_files;
};

} // namespace vantor
