#pragma once
// The ActionScript compiler the authoring module hands every script to.
//
// What the records look like, for whoever runs them:
// - SWF 5 and later: one ConstantPool first (when any text is pushed), then
//   pushes of pool indexes; consecutive pushes are merged into one Push.
//   SWF 4: no pool, every pushed value is a string (numbers as text).
// - Numbers are pushed as Integer when whole and in 32-bit range, else as
//   Double (high word first). Booleans, null and undefined have their types.
// - Functions: DefineFunction for SWF 5 and 6 (super and this by name);
//   DefineFunction2 from SWF 7, parameters and locals in registers 1.., the
//   preloaded this/arguments/super/_root/_parent/_global first in that order.
// - try: the try block ends with a Jump over the catch block; the catch
//   block falls through into the finally block.
// - GetURL2 flags: method in the low two bits (1 GET, 2 POST), 0x40 load
//   into a target clip, 0x80 load variables.
// - switch and for-in keep their value in a register (0..3 outside
//   DefineFunction2); break out of for-in pops the names left on the stack.
// - nextScene() and prevScene() compile to nothing: movies have one scene.
#include <QByteArray>
#include <QString>

namespace vantor {

struct ActionCodeResult {
    bool ok = false;
    // On success the action records, without the closing end byte (empty for
    // a script of only comments); on failure the error text in CP932.
    QByteArray bytes;
    // The error text, three lines or more separated by LF:
    //   "Error:<message>", "Line <n>: '<source line>'", "Warning:<warnings>"
    QString errorText;
};

// source: the script's bytes as the front end sends them (LF line ends, an
// optional trailing NUL), UTF-8 for SWF 6 and later, CP932 below.
ActionCodeResult compileSWFActionCode(const QByteArray &source, int swfVersion);

// The same for a script already decoded.
ActionCodeResult compileActionScript(const QString &source, int swfVersion);

} // namespace vantor
