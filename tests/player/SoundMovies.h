#pragma once
// Movies of the Sound object tests: exported sounds, and a script played
// for a number of timer ticks with the mixer silent.
#include "Avm1Support.h"

namespace avm1test {

constexpr int kSoundMovieFps = 10; // a tick is 100 ms

// DefineSound of little-endian 16-bit mono PCM at 44.1 kHz, exported by a name.
inline QByteArray exportedSound(int id, int samples, const char *name) {
  swfb::Bits b;
  b.u16(id);
  b.u8((3 << 4) | (3 << 2) | 2);
  b.u32(samples);
  for (int i = 0; i < samples; ++i)
    b.u16(1000);
  swfb::Bits e;
  e.u16(1);
  e.u16(id);
  e.str(name);
  return swfb::tag(14, b.out, true) + swfb::tag(56, e.out);
}

// The definitions and the script in the first of `frames` frames, played
// tick by tick with the root held; from `folder` (as "test.swf") where one
// is given, so that files beside the movie can be loaded. What was traced.
inline QStringList playedWithSounds(const QByteArray &defs,
                                    const QString &script, int version,
                                    int frames,
                                    const QString &folder = QString()) {
  QByteArray tags =
      defs + doAction(compiled(script, version)) + swfb::showFrame();
  for (int i = 1; i < frames; ++i)
    tags += swfb::showFrame();
  const QByteArray swf =
      swfb::movie(tags, 2000, 2000, frames, version, false, kSoundMovieFps);
  vantor::SwfPlayer p;
  p.setSoundEnabled(false);
  Recorder r;
  r.attach(p);
  if (folder.isEmpty()) {
    EXPECT_TRUE(p.loadBytes(swf));
  } else {
    writeFile(folder + QStringLiteral("/test.swf"), swf);
    p.setMovie(folder + QStringLiteral("/test.swf"));
    EXPECT_TRUE(p.isLoaded());
  }
  p.stop(); // the root holds; the sounds go on with the ticks
  for (int i = 1; i < frames; ++i)
    p.advance();
  EXPECT_EQ(p.scriptError(), QString());
  return r.out;
}

} // namespace avm1test
