#pragma once
// Libraries of very many symbols of one cheap kind (frame sequences without
// pictures, buttons without states, empty movies, sprites without layers,
// short static texts, empty symbol folders): each record is a few dozen
// bytes, each symbol objects of its own. For the opening tests and
// benchmarks.
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "project/ProjectState.h"

#include <QString>

#include <memory>
#include <ostream>

namespace vantor::test {

struct LibraryShape {
    const char *name;
    qint32 type;
    // The most symbols (up to a million) whose project stays within the
    // largest project text that opens.
    qint32 most;
};

inline constexpr LibraryShape kLibraryShapes[] = {
    {"FrameSequences", SymbolTypeCode::Koma, 1000000}, {"Buttons", SymbolTypeCode::Button, 900000},
    {"EmptyMovies", SymbolTypeCode::MovieEmpty, 1000000}, {"Sprites", SymbolTypeCode::Sprite, 1000000},
    {"Texts", SymbolTypeCode::Text, 500000},           {"Folders", SymbolTypeCode::SymbolFolder, 1000000},
};

// The shape by its name in test listings.
inline void PrintTo(const LibraryShape &shape, std::ostream *out)
{
    *out << shape.name;
}

// Names the definition as its kind's dialog would, with a text of its own.
inline void nameLibrarySymbol(clsSymbolData &symbol, const QString &name)
{
    if (auto koma = symbol.PropertyAs<clsPropertyKoma>())
        koma->setKomaName(name);
    else if (auto button = symbol.PropertyAs<clsPropertyButton>())
        button->setButtonName(name);
    else if (auto movie = symbol.PropertyAs<clsPropertyMovieEmp>()) {
        movie->setMovieName(name);
        movie->setWidth(320);
        movie->setHeight(240);
    } else if (auto sprite = symbol.PropertyAs<clsPropertySprite>()) {
        sprite->setSpriteName(name);
        sprite->setWidth(100);
        sprite->setHeight(100);
    } else if (auto text = symbol.PropertyAs<clsPropertyText>()) {
        text->setInitialText(name);
        text->setFontSize(12);
    } else if (auto folder = symbol.PropertyAs<clsPropertySymbolFolder>())
        folder->setFolderName(name);
}

// Fills the project's library with count symbols of the type.
inline void fillLibrary(ProjectState &project, qint32 type, qint32 count)
{
    project.colSymbol()->reserve(project.colSymbol()->Count() + count);
    for (qint32 s = 1; s <= count; ++s) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(type);
        symbol->setID(s);
        nameLibrarySymbol(*symbol, QStringLiteral("symbol%1").arg(s));
        project.colSymbol()->Add(symbol);
        symbol->setIndex(project.colSymbol()->Count());
    }
}

} // namespace vantor::test
