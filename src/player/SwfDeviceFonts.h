#pragma once
// The installed face that draws a movie's device font. The player asks
// fontconfig, as Flash Player does on Linux, so that the user's own font
// settings hold: a name that is installed draws in itself; one that is not
// goes to what fontconfig puts in its place (the metric twins of Times New
// Roman, Arial and Courier New), and failing that to the nearest face of the
// same kind (serif, sans or monospaced, Japanese where the name is), never to
// a face of another kind. The player's own names ask for a kind: "_sans",
// "_serif", "_typewriter", and in Japanese "_ゴシック", "_明朝", "_等幅".
// Windows' Japanese names ("ＭＳ ゴシック"…) take the font layer's aliases.
#include <QString>
#include <QStringList>

namespace vantor {

class SwfDeviceFonts {
public:
    enum class Kind { Sans, Serif, Mono };

    // What fontconfig is asked for a movie's font name.
    struct Request {
        QString family;  // the name asked for first; empty for the player's own names
        Kind kind;       // the kind that stands in when it is not installed
        bool japanese;   // the stand-in must show Japanese
        bool operator==(const Request &) const = default;
    };
    static Request requestFor(const QString &movieName);

    // The fontconfig family name of a kind ("sans-serif", "serif", "monospace").
    static QString genericName(Kind kind);

    // The installed family that draws a movie's font name (asked once per
    // name while the configuration stays).
    static QString family(const QString &movieName);

    // From now on device fonts resolve as fontconfig does with this file
    // read over the system's configuration (as a user's own fonts.conf is)
    // and these font files added, which the painter may draw with too.
    // False, with the former configuration kept, when the file cannot be read.
    static bool useConfiguration(const QString &configFile, const QStringList &fontFiles);
    // Back to the system's configuration alone.
    static void useSystemConfiguration();
};

} // namespace vantor
