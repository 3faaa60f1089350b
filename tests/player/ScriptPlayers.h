#pragma once
// The players the script cases name: each plays a script in a movie of a
// version on a stage of its own and answers what it traced. The case files
// name them ("player: beside-clips"); the C++ tests of the same stages call
// them, and the movies' pieces, directly.
#include "Avm1Support.h"

#include <initializer_list>

namespace avm1test {

// The player a case file names; null for a name no player has.
ScriptPlayer scriptPlayerNamed(const QString &name);

// "beside-mc": the root's stage holds an empty clip "mc".
QStringList playedActionsBesideMc(const QByteArray &actions, int version);
QStringList playedBesideMc(const QString &script, int version);

// "beside-clips": the root places an empty clip as "mc" and a clip holding
// one as "a" (so "a.b"), then runs the code.
QStringList playedActionsBesideClips(const QByteArray &actions, int version);
QStringList playedBesideClips(const QString &script, int version);

// "after-classes": the script runs after classes A and B, interfaces I, J
// and K, wired as the compiler of classes does: B extends A; J extends I
// (an interface extending another); B implements J, K.
QStringList playedAfterClasses(const QString &script, int version);

// The pieces of that wiring, spelled by hand: a double pushed (its high
// word first), a variable read, Extends and ImplementsOp; and a movie of one
// frame: the script before, the actions, then the script after.
QByteArray pushDouble(double d);
QByteArray variable(const char *name);
QByteArray extendsOp(const char *sub, const char *super);
QByteArray implementsOp(const char *cls, std::initializer_list<const char *> interfaces);
QStringList playedAround(const QString &before, const QByteArray &actions, const QString &after, int version);

// "clip-stage": "a" at (20, 30) holds "b" at (10, 10), a box of three
// frames (the second labelled "two") drawing a 100 x 50 rectangle; "e" is
// an empty clip; the box and the empty clip are exported as "box" and
// "empty". The movie with the actions in its one frame.
QByteArray clipStageMovie(const QByteArray &actions, int version);
QStringList playedOnClipStage(const QString &script, int version);

} // namespace avm1test
