/*
 * Cuts path texts up and rebuilds them. The small helpers cut at the last "\" or "."; where no "\"
 * exists, lastIndexOf gives -1 and adding 1 lands on the start of the text. CanonicalizePath and
 * MakeRelativePath instead go through parse, edit the list of segments and join it again. The root
 * is kept apart from the segments, so ".." cannot eat into a drive or share name.
 */
#include "foundation/Paths.h"

#include "foundation/AppFolder.h"

#include <QFileInfo>
#include <QStringList>

namespace vantor {

namespace {
const QChar kSep = QLatin1Char('\\');

// A path taken apart: its root ("C:", "\\server\share" or none), whether it is
// rooted, its segments and whether it ended with "\".
struct PathParts {
    QString root;
    bool absolute = false;
    QStringList segments;
    bool trailing = false;

    // Any root, drive or network, makes comparison ignore case; a path that merely starts with "\"
    // has an empty root and keeps case.
    bool caseBlind() const { return !root.isEmpty(); }

    QString join() const
    {
        QString out = root;
        if (absolute)
            out += kSep;
        out += segments.join(kSep);
        // Without segments the separator after the root has already been written, so "C:\" does
        // not become "C:\\".
        if (trailing && !segments.isEmpty())
            out += kSep;
        return out;
    }
};

// "\\srv\share\a\b" gives root "\\srv\share" and segments a, b; "C:a" gives root "C:" but is not
// absolute. The network test must come before the single "\" test, which would match it too.
PathParts parse(const QString &path)
{
    PathParts p;
    QString rest;
    if (path.startsWith(QLatin1String("\\\\"))) {
        const qsizetype server = path.indexOf(kSep, 2);
        const qsizetype share = server < 0 ? -1 : path.indexOf(kSep, server + 1);
        p.root = share < 0 ? path : path.left(share);
        p.absolute = server >= 0; // a server without its share roots nothing
        rest = share < 0 ? QString() : path.mid(share + 1);
    } else if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) {
        p.root = path.left(2);
        p.absolute = path.size() > 2 && path[2] == kSep;
        rest = path.mid(p.absolute ? 3 : 2);
    } else if (path.startsWith(kSep)) {
        p.absolute = true;
        rest = path.mid(1);
    } else {
        rest = path;
    }
    if (!rest.isEmpty()) {
        p.segments = rest.split(kSep);
        // Splitting "a\b\" leaves an empty last piece; it becomes the trailing flag so that it
        // does not count as a segment.
        if (p.segments.last().isEmpty()) {
            p.segments.removeLast();
            p.trailing = true;
        }
    }
    return p;
}

bool sameRoot(const PathParts &a, const PathParts &b)
{
    return a.absolute == b.absolute && a.root.compare(b.root, Qt::CaseInsensitive) == 0;
}
} // namespace

void SplitFolderAndFile(QString &folder, QString &file, const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = path.lastIndexOf(kSep);
    // With neither dot nor "\" both are -1, so the first test is needed to make the text a folder.
    // "C:\a.b\c" is all folder too, its dot lying before the last "\".
    if (dot < 0 || dot < sep) {
        folder = AddBackslash(path);
        file.clear();
    } else {
        // folder is written before path is read again, so path must not be the same string object
        // as folder.
        folder = path.left(sep + 1);
        file = path.mid(sep + 1);
    }
}

QString GetFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(kSep) + 1);
}

QString GetFolderPath(const QString &path)
{
    return path.left(path.lastIndexOf(kSep) + 1);
}

QString GetFileTitle(const QString &path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString GetFileExtension(const QString &path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString AddBackslash(const QString &path)
{
    return path.endsWith(kSep) ? path : path + kSep;
}

QString RemoveBackslash(const QString &path)
{
    return path.endsWith(kSep) ? path.chopped(1) : path;
}

QString CanonicalizePath(const QString &path)
{
    if (!path.contains(QLatin1String("\\..\\")) && !path.contains(QLatin1String("\\.\\")))
        return path;
    PathParts p = parse(path);
    // Remembered here because the loop drops each "."; ".\a\..\b" comes out as ".\b".
    const bool leadingDot = !p.absolute && !p.segments.isEmpty() && p.segments.first() == QLatin1String(".");
    QStringList out;
    for (const QString &s : std::as_const(p.segments)) {
        if (s == QLatin1String("."))
            continue;
        if (s == QLatin1String("..")) {
            // "C:\a\..\..\b" gives "C:\b": the first ".." removes a, the second finds nothing and
            // is dropped at the root. In a relative path it is kept, and a kept ".." is not
            // removed by the next one.
            if (!out.isEmpty() && out.last() != QLatin1String(".."))
                out.removeLast();
            else if (!p.absolute)
                out.append(s);
            continue;
        }
        out.append(s);
    }
    if (leadingDot && (out.isEmpty() || out.first() != QLatin1String("..")))
        out.prepend(QStringLiteral("."));
    p.segments = out;
    return p.join();
}

QString MakeRelativePath(const QString &base, const QString &target)
{
    PathParts from = parse(base);
    const PathParts to = parse(target);
    if (!sameRoot(from, to))
        return target;
    if (!isForeignPath(base)) {
        const QFileInfo info(toHostPath(base));
        if (info.exists() && !info.isDir() && !from.segments.isEmpty())
            from.segments.removeLast();
    }
    const Qt::CaseSensitivity cs = from.caseBlind() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype common = 0;
    while (common < from.segments.size() && common < to.segments.size()
           && from.segments[common].compare(to.segments[common], cs) == 0)
        ++common;
    if (common == 0 && !from.absolute)
        return target; // two relative paths with nothing in common
    QStringList out;
    // One ".." for each base segment past the common part: from "C:\p\sub" to "C:\p\img\a.png" one
    // segment is shared, giving "..\img\a.png".
    for (qsizetype i = common; i < from.segments.size(); ++i)
        out.append(QStringLiteral(".."));
    if (out.isEmpty())
        out.append(QStringLiteral("."));
    out += to.segments.mid(common);
    QString result = out.join(kSep);
    // When the target is the base or a folder above it, nothing follows the dots and no "\" is
    // added.
    if (to.trailing && common < to.segments.size())
        result += kSep;
    return result;
}

} // namespace vantor
