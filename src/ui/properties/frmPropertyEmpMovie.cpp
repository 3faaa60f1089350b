/*
 * Edits the name, size and ID of empty movie symbols, one at a time or as a group. For a group, a
 * field shows a value only where the symbols agree, and a blank size field leaves each symbol's
 * own size alone when the input is stored.
 */
#include "ui/properties/frmPropertyEmpMovie.h"

#include "foundation/EntryRanges.h"
#include "model/library/clsPropertyMovieEmp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantor {

frmPropertyEmpMovie::frmPropertyEmpMovie(QWidget *owner) : SymbolDialogBase(owner, QStringLiteral("空動画"))
{
    setObjectName(QStringLiteral("frmPropertyEmpMovie"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtMovieName"));
    m_width = newNumBox(QStringLiteral("txtWidth"), 0, 1, entryrange::MaxSymbolSize);
    m_height = newNumBox(QStringLiteral("txtHeight"), 0, 1, entryrange::MaxSymbolSize);
    m_id = newIDBox();

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("空動画名："), this), 0, 0);
    top->addWidget(m_name, 0, 1);
    auto *size = new QGroupBox(QStringLiteral("サイズ"), this);
    size->setObjectName(QStringLiteral("picFraSize"));
    auto *sizeGrid = new QGridLayout(size);
    sizeGrid->addWidget(new QLabel(QStringLiteral("幅　："), size), 0, 0);
    sizeGrid->addWidget(m_width, 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("高さ："), size), 1, 0);
    sizeGrid->addWidget(m_height, 1, 1);
    auto *idRow = new QGridLayout;
    idRow->addWidget(new QLabel(QStringLiteral("ID："), this), 0, 0);
    idRow->addWidget(m_id, 0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(size);
    layout->addLayout(idRow);
    layout->addLayout(buttonRow());
    setMinimumWidth(300);
}

// If the symbol's data is not that of an empty movie, only the ID is shown.
void frmPropertyEmpMovie::setSymbolData(std::shared_ptr<clsSymbolData> symbol)
{
    m_symbol = std::move(symbol);
    m_id->setText(QString::number(m_symbol->ID()));
    if (auto movie = m_symbol->PropertyAs<clsPropertyMovieEmp>()) {
        m_name->setText(movie->MovieName());
        m_width->setText(QString::number(movie->Width()));
        m_height->setText(QString::number(movie->height()));
    }
}

void frmPropertyEmpMovie::setColEditSymbol(const QList<std::shared_ptr<clsSymbolData>> &symbols)
{
    enterMultiSelection(symbols);
    // In these candidates, empty text and 0 stand for "no common value". Widths 320, 320, 240 end
    // as 0 and show a blank box, while three heights of 240 show 240.
    QString name;
    qint32 width = 0, height = 0;
    bool first = true;
    for (const auto &symbol : symbols) {
        const auto movie = symbol->PropertyAs<clsPropertyMovieEmp>();
        if (!movie)
            continue;
        // A flag marks the first usable movie, since symbols of another kind are skipped and may
        // come first in the list.
        if (first) {
            name = movie->MovieName();
            width = movie->Width();
            height = movie->height();
            first = false;
            continue;
        }
        // Once a candidate is reset, no later movie can restore it, so one difference anywhere is
        // enough.
        if (movie->MovieName() != name)
            name.clear();
        if (movie->Width() != width)
            width = 0;
        if (movie->height() != height)
            height = 0;
    }
    showCommonName(m_name, name);
    m_width->setText(width ? QString::number(width) : QString());
    m_height->setText(height ? QString::number(height) : QString());
    // An ID belongs to a single symbol, so a group cannot share an entry.
    m_id->clear();
    m_id->setEnabled(false);
}

// Writes the fields into one symbol and skips any that is not an empty movie. Each field is
// decided on its own, so a group can get a new width and keep its differing names and heights.
void frmPropertyEmpMovie::ApplyEmpMovieProperty(clsSymbolData &symbol) const
{
    const auto movie = symbol.PropertyAs<clsPropertyMovieEmp>();
    if (!movie)
        return;
    if (writesName(m_name))
        movie->setMovieName(m_name->text());
    if (!m_width->text().isEmpty())
        movie->setWidth(boxLong(m_width->text(), movie->Width()));
    if (!m_height->text().isEmpty())
        movie->setHeight(boxLong(m_height->text(), movie->height()));
}

bool frmPropertyEmpMovie::store()
{
    // The ID box is passed along because the ID is stored on the symbol, outside the movie data
    // that ApplyEmpMovieProperty writes.
    applyToEdited(m_id, [this](clsSymbolData &symbol) { ApplyEmpMovieProperty(symbol); });
    return true;
}

} // namespace vantor
