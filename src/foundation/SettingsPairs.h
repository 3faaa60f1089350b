#pragma once
// Getter and setter pairs of the settings store, one line per key, for the
// store's own sources only.
#include "foundation/SettingsStore.h"

#define VANTOR_INTEGER_KEY(Name, section, key, def)                                                       \
    qint32 Get##Name() { return settings::readInteger(section, key, def); }                               \
    void Set##Name(qint32 value) { settings::writeInteger(section, key, value); }

#define VANTOR_FLAG_KEY(Name, section, key, def)                                                          \
    bool Get##Name() { return settings::readFlag(section, key, def); }                                    \
    void Set##Name(bool value) { settings::writeFlag(section, key, value); }

#define VANTOR_TEXT_KEY(Name, section, key, def, size)                                                    \
    QString Get##Name() { return settings::readText(section, key, QStringLiteral(def), size); }           \
    void Set##Name(const QString &value) { settings::writeText(section, key, value); }

#define VANTOR_COLOUR_KEY(Name, section, key, def)                                                        \
    qint32 Get##Name() { return settings::readColour(section, key, def); }                                \
    void Set##Name(qint32 value) { settings::writeColour(section, key, value); }

#define VANTOR_DECIMAL_KEY(Name, section, key, def, size)                                                 \
    float Get##Name() { return settings::readDecimal(section, key, def, size); }                          \
    void Set##Name(float value) { settings::writeDecimal(section, key, value); }

// Keys whose value has a range: a stored value outside it (a hand-edited or
// damaged file) reads as the default, as a missing one does.
#define VANTOR_RANGED_INTEGER_KEY(Name, section, key, def, low, high)                                     \
    qint32 Get##Name() { return settings::inRange(settings::readInteger(section, key, def), low, high, def); } \
    void Set##Name(qint32 value) { settings::writeInteger(section, key, value); }

#define VANTOR_RANGED_DECIMAL_KEY(Name, section, key, def, size, low, high)                               \
    float Get##Name() { return settings::inRange(settings::readDecimal(section, key, def, size), low, high, def); } \
    void Set##Name(float value) { settings::writeDecimal(section, key, value); }
