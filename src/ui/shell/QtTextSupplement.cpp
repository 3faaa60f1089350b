#include "ui/shell/QtTextSupplement.h"

#include <cstring>
#include <iterator>

namespace vantor {

namespace {
struct Entry {
    const char *context;
    const char *source;
    const char *japanese;
};

// Qt's texts that the Japanese catalogue of Debian's Qt 6 lacks, where
// they reach the screen in the program's dialogs.
constexpr Entry kEntries[] = {
    // A file dialog refusing a new name for a file or folder.
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     "<b>名前 \"%1\" は使用できません。</b><p>文字数を減らすか、記号を含まない別の名前にしてください。"},
    // The discard button of a closing question.
    {"QPlatformTheme", "Don't Save", "保存しない"},
    {"QPlatformTheme", "Close without Saving", "保存せずに閉じる"},
};
} // namespace

QString QtTextSupplement::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return QString();
    for (const Entry &e : kEntries)
        if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
            return QString::fromUtf8(e.japanese);
    return QString();
}

} // namespace vantor
