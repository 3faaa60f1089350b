#pragma once
// The scanning routines of the SVG reader, which walks the document as one
// text by (0-based) positions instead of building a tree. A position equal to
// the text's length is past the end.
#include "foundation/VantorError.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vantor {

bool IsSvgBlank(QChar c);
// The name as a string. The names of the elements and attributes the
// reader knows (and the signs that end a tag) come from one table, so that
// reading them makes no string per tag; other short names are shared from
// the last few hundred met, and any other name is copied.
QString SvgKnownName(QStringView name);
// The name of the next tag at or after pos ("/g" for an end tag); comments and
// CDATA sections are passed over. Empty at the end of the text.
QString NextSvgTag(const QString &t, int &pos);
// Passes over the element whose start tag is being read; False when the text
// ends inside it. Deeper nesting than the reader allows raises an error.
bool SkipSvgElement(const QString &t, int &pos, const QString &name, int depth = 0);
// Walks the content of the element name, whose start tag has been read, up to
// and past its end tag: each child element's start tag name goes to child,
// which passes over the element. Stray end tags, declarations and
// instructions are passed by. False when the text ends first or child fails.
bool SkipSvgContent(const QString &t, int &pos, const QString &name,
                    const std::function<bool(const QString &tag)> &child);
// Past the ">" of the tag being read (the end of the text when none).
void PassSvgTag(const QString &t, int &pos);
// The next attribute of a start tag, or the sign that ends it ("/>", "?>",
// ">"; ">" also at the end of the text and at a "<", where a tag that was
// never closed ends). The value is the text in quotes (double or single)
// after the "="; an attribute without one has an empty value, and an
// unclosed value ends with its tag. Nothing past the tag is ever read. The
// value reuses the string's own room when no other string shares it.
QString ReadSvgAttribute(const QString &t, int &pos, QString &value);
// The characters attribute reads have passed over on this thread so far: the
// measure of the scanner's work, which grows with the tags read, not with
// what follows them.
qint64 SvgAttributeReadWork();
// The id of the start tag whose attributes begin at pos; only the id's value is copied.
QString GetSvgIdAttribute(const QString &t, int pos);
int SkipSvgBlanks(const QString &t, int start, QStringView extra = {});
int FindSvgDelimiter(const QString &t, int start, QChar first, QChar second);
// The next property of a style value; empty when there is none.
QString ReadSvgStyleProperty(const QString &t, int &pos, QString &value);
QString ParseSvgUrlRef(const QString &t);
// The tokens of the parenthesised list at pos (on the "("); pos ends on ")".
QStringList ReadSvgArgList(const QString &t, int &pos);

// A document the reader refuses as a whole (nesting, size of the work),
// rather than one element it cannot read.
class SvgRefusal : public VantorError {
public:
    explicit SvgRefusal(const QString &what) : VantorError(ErrNo::InvalidCall, QStringLiteral("SVGReader"), what) {}
};

// How deep elements may nest before a document is refused.
inline constexpr int kMaxSvgDepth = 256;

} // namespace vantor
