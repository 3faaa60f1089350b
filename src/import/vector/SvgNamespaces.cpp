#include "import/vector/SvgNamespaces.h"

#include "import/vector/SvgScan.h"

#include <QHash>
#include <optional>
#include <vector>

namespace vantor {

namespace {

// One element's declarations: the prefixes it binds, with what they were
// bound to before ("" default prefix included), undone when it ends.
struct Scope {
    std::vector<std::pair<QString, std::optional<QString>>> saved;
};

class NamespaceWriter {
public:
    NamespaceWriter(const QString &text, bool defaultIsSvg) : m_t(text)
    {
        if (defaultIsSvg)
            m_bound.insert(QString(), QString::fromUtf16(kSvgNamespace));
    }

    // The document from `at` on, rewritten; false when the first element is no SVG root.
    bool write(int at, QString &out)
    {
        out.reserve(m_t.size());
        out.append(QStringView(m_t).left(at));
        int pos = at;
        bool first = true;
        const int n = int(m_t.size());
        while (pos < n) {
            const int lt = int(m_t.indexOf(QLatin1Char('<'), pos));
            if (lt < 0) {
                out.append(QStringView(m_t).mid(pos));
                break;
            }
            out.append(QStringView(m_t).mid(pos, lt - pos));
            const QStringView rest = QStringView(m_t).mid(lt);
            if (rest.startsWith(u"<!--")) {
                pos = copyThrough(lt, u"-->", out);
            } else if (rest.startsWith(u"<![CDATA[")) {
                pos = copyThrough(lt, u"]]>", out);
            } else if (rest.startsWith(u"<?") || rest.startsWith(u"<!")) {
                pos = copyThrough(lt, u">", out);
            } else if (rest.startsWith(u"</")) {
                pos = endTag(lt, out);
            } else {
                QString local;
                pos = startTag(lt, out, local);
                if (first && local != QLatin1String("svg"))
                    return false;
                first = false;
            }
        }
        return !first;
    }

private:
    int copyThrough(int from, QStringView end, QString &out)
    {
        const int e = int(m_t.indexOf(end, from));
        const int to = e < 0 ? int(m_t.size()) : e + int(end.size());
        out.append(QStringView(m_t).mid(from, to - from));
        return to;
    }

    int nameEnd(int from) const
    {
        int k = from;
        while (k < m_t.size() && !IsSvgBlank(m_t[k]) && m_t[k] != QLatin1Char('>') && m_t[k] != QLatin1Char('/'))
            ++k;
        return k;
    }

    // The name an element of this qualified name is read under.
    QString mapped(QStringView qname) const
    {
        const qsizetype colon = qname.indexOf(u':');
        const QString prefix = colon < 0 ? QString() : qname.left(colon).toString();
        const auto it = m_bound.constFind(prefix);
        if (it == m_bound.constEnd() || *it != QStringView(kSvgNamespace))
            return SvgKnownName(kForeignSvgElement);
        return SvgKnownName(qname.mid(colon + 1));
    }

    void bind(Scope &scope, const QString &prefix, const QString &uri)
    {
        const auto it = m_bound.constFind(prefix);
        scope.saved.emplace_back(prefix, it == m_bound.constEnd() ? std::nullopt : std::optional<QString>(*it));
        m_bound.insert(prefix, uri);
    }

    void unbind(const Scope &scope)
    {
        for (auto it = scope.saved.rbegin(); it != scope.saved.rend(); ++it) {
            if (it->second)
                m_bound.insert(it->first, *it->second);
            else
                m_bound.remove(it->first);
        }
    }

    // Reads the declarations of the start tag whose attributes begin at pos;
    // returns the position of its closing ">" (the text's end when none).
    int declarations(int pos, Scope &scope)
    {
        const int n = int(m_t.size());
        while (pos < n && m_t[pos] != QLatin1Char('>')) {
            const QChar c = m_t[pos];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const int close = int(m_t.indexOf(c, pos + 1));
                pos = close < 0 ? n : close + 1;
                continue;
            }
            if (!IsSvgBlank(c) && c != QLatin1Char('/')) {
                int e = pos;
                while (e < n && !IsSvgBlank(m_t[e]) && m_t[e] != QLatin1Char('=') && m_t[e] != QLatin1Char('>'))
                    ++e;
                const QStringView name = QStringView(m_t).mid(pos, e - pos);
                int q = e;
                while (q < n && (IsSvgBlank(m_t[q]) || m_t[q] == QLatin1Char('=')))
                    ++q;
                if (q < n && (m_t[q] == QLatin1Char('"') || m_t[q] == QLatin1Char('\''))) {
                    const int close = int(m_t.indexOf(m_t[q], q + 1));
                    const int end = close < 0 ? n : close;
                    // Only a declaration's value is kept.
                    const auto value = [&] { return QStringView(m_t).mid(q + 1, end - q - 1).trimmed().toString(); };
                    if (name == u"xmlns")
                        bind(scope, QString(), value());
                    else if (name.startsWith(u"xmlns:"))
                        bind(scope, name.mid(6).toString(), value());
                    pos = close < 0 ? n : close + 1;
                } else {
                    pos = std::max(e, pos + 1);
                }
                continue;
            }
            ++pos;
        }
        return pos;
    }

    int startTag(int lt, QString &out, QString &local)
    {
        const int ne = nameEnd(lt + 1);
        Scope scope;
        const int gt = declarations(ne, scope);
        const bool empty = gt < m_t.size() && gt > 0 && m_t[gt - 1] == QLatin1Char('/');
        local = mapped(QStringView(m_t).mid(lt + 1, ne - lt - 1));
        out.append(QLatin1Char('<'));
        out.append(local);
        const int to = gt < m_t.size() ? gt + 1 : int(m_t.size());
        out.append(QStringView(m_t).mid(ne, to - ne));
        if (empty)
            unbind(scope);
        else
            m_open.push_back(std::move(scope));
        return to;
    }

    int endTag(int lt, QString &out)
    {
        const int ne = nameEnd(lt + 2);
        out.append(QLatin1String("</"));
        out.append(mapped(QStringView(m_t).mid(lt + 2, ne - lt - 2)));
        if (!m_open.empty()) {
            unbind(m_open.back());
            m_open.pop_back();
        }
        const int gt = int(m_t.indexOf(QLatin1Char('>'), ne));
        const int to = gt < 0 ? int(m_t.size()) : gt + 1;
        out.append(QStringView(m_t).mid(ne, to - ne));
        return to;
    }

    const QString &m_t;
    QHash<QString, QString> m_bound;
    std::vector<Scope> m_open;
};

// Whether any start tag of the document binds the default namespace.
bool declaresDefault(const QString &text, int from)
{
    static const QString decl = QStringLiteral("xmlns");
    for (int at = int(text.indexOf(decl, from)); at >= 0; at = int(text.indexOf(decl, at + 5))) {
        int k = at + 5;
        while (k < text.size() && IsSvgBlank(text[k]))
            ++k;
        if (k < text.size() && text[k] == QLatin1Char('=') && at > 0 && IsSvgBlank(text[at - 1]))
            return true;
    }
    return false;
}

} // namespace

bool NormaliseSvgNamespaces(QString &text, int rootAt)
{
    NamespaceWriter writer(text, !declaresDefault(text, rootAt));
    QString out;
    if (!writer.write(rootAt, out))
        return false;
    text = std::move(out);
    return true;
}

} // namespace vantor
