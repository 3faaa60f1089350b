#pragma once
// The installed face fontconfig matches for a request: the families asked
// for in order (fontconfig's substitutions and its metric twins standing in
// for a name not installed), a language the face must show, a weight and
// slant, outline faces only. One lookup for the player's device fonts and
// the glyph outlines; each keeps the configuration it asks: fontconfig's
// current one (which the painter's font database adds its fonts to), a copy
// of the system's loaded apart from it, or one read from a fonts.conf over
// the system's with font files of its own.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct _FcConfig; // fontconfig's configuration

namespace vantor::fonts {

struct FaceQuery {
    QStringList families; // in the order asked; a generic name ("serif") stands for a kind
    QString language;     // one the face must show ("ja"), or empty
    // The style asked for; unset, fontconfig's default (regular, upright).
    std::optional<bool> bold, italic;
    bool outlinesOnly = false; // no bitmap faces
};

struct FaceMatch {
    QString family;  // the face's first family name
    QByteArray file; // its file, as fontconfig names it
    int index = 0;   // the face's number in the file
    // fontconfig lists the face as fixed pitch (mono, dual-width or
    // character-cell); many fixed-pitch faces it lists with no spacing.
    bool listedFixedPitch = false;
};

class FontLookup {
public:
    // fontconfig's current configuration, as loaded on first use.
    FontLookup();
    // The system's configuration loaded afresh, apart from the current one:
    // fonts added there later do not change what this one matches.
    static FontLookup systemCopy();
    // The system's configuration with configFile read over it (as a user's
    // own fonts.conf is) and fontFiles added; none when the file cannot be
    // read or its fonts not gathered.
    static std::optional<FontLookup> withConfiguration(const QString &configFile, const QStringList &fontFiles);

    // The face fontconfig matches, or none (no configuration, or no face at all).
    std::optional<FaceMatch> match(const FaceQuery &query) const;
    // The installed faces in the order fontconfig prefers them for the
    // request, at most `most` of them (none without a configuration).
    std::vector<FaceMatch> candidates(const FaceQuery &query, int most) const;

    ~FontLookup();
    FontLookup(FontLookup &&) noexcept;
    FontLookup &operator=(FontLookup &&) noexcept;

private:
    struct Config;
    explicit FontLookup(std::unique_ptr<Config> own);
    // The configuration asked: the lookup's own, or fontconfig's current one.
    ::_FcConfig *configuration() const;
    std::unique_ptr<Config> m_own; // null: the current configuration
};

} // namespace vantor::fonts
