#pragma once
// What the ActionScript compiler does not know, rewritten before compiling:
// "#initclip" ... "#endinitclip" blocks cut out of frame scripts (they become
// the sprite's initialisation action), class symbols turned into prototype
// code wrapped in such a block, and the Object.registerClass lines of the
// sprites exported with a linkage class.
#include "foundation/Collection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace vantor {

class clsPropertyClass;
class StringBuffer;

struct InitClipRecord {
    int32_t start = 0;  // position of the first "#initclip"
    int32_t end = 0;    // position of the last character of its "#endinitclip"
    int32_t order = -1; // the number after "#initclip"; -1 none
    QString text;       // the block's body, or the error message
};

struct ClassMemberRecord {
    QString kind; // "var", "function" or "constructor"
    QString name; // methods only
    QString text; // a method: "(" through its "}"; a variable: name through ";", or empty
};

// Cuts the "#initclip" blocks out of script. Several blocks are joined in
// order into one body (the order number is the first block's). True when
// there was none or they were cut; false with the message in record.text.
bool ExtractInitClip(QString &script, InitClipRecord &record);

// The class body as prototype code in one "#initclip" block.
QString ConvertClassToInitClip(const QString &body, const clsPropertyClass &definition);

// The line of body (1-based) that line convertedLine of
// ConvertClassToInitClip(body, definition) was made from; 0 for a line of
// the code the conversion adds.
int ClassBodyLine(const QString &body, const clsPropertyClass &definition, int convertedLine);

// The 1-based line of the first member of body that cannot be read (the
// conversion stops there and would leave it and all after it out); 0 when
// every member was read.
int UnreadClassMemberLine(const QString &body, const clsPropertyClass &definition);

// Reads the next member of a class body from position; false when no
// further member can be read.
bool ParseClassMember(const QString &body, int &position, ClassMemberRecord &member, const QString &shortClassName);

// The classes of the library by their full name (base class and body
// text); exists only while the exported symbols are defined, so that the
// members a class inherits from another class of the movie are known.
struct ClassRecord {
    QString extends;
    QString body;
};
using ClassTable = Collection<ClassRecord>;
std::shared_ptr<ClassTable> &ClassesByName();

// Linkage identifiers of the exported sprites by their linkage class, in
// library order; exists only while the exported symbols are defined.
using LinkageTable = Collection<QStringList>;
std::shared_ptr<LinkageTable> &LinkageNamesByClass();

// One Object.registerClass line per linkage identifier collected for the
// class while exported symbols are defined; nothing otherwise.
void AppendRegisterClass(StringBuffer &buffer, const QString &className);

// text as the body of an ActionScript string literal: backslashes, quotes
// and line ends escaped.
QString EscapeActionScriptString(const QString &text);

} // namespace vantor
