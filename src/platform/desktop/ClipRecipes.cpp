/// @file ClipRecipes.cpp
#include "platform/desktop/ClipRecipes.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/desktop/ClipSynth.h"

namespace desktop {
namespace {

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi) {
    // Each octave is twelve notes and doubles the frequency, so Note(57) is 220 Hz, Note(81) is
    // 880 Hz and Note(60) is about 261.6 Hz.
    return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}

// The length is fixed here for good: Add and Echo drop whatever would land past the end, so a
// recipe has to ask for enough seconds to hold its voices and echoes.
SynthClip Clip(float seconds) {
    return SynthClip(kClipSampleRate, seconds);
}

// Normalising last means the gains inside a recipe only set the balance between its own voices.
// How loud a clip is against the other clips comes from `peak`. The clip is taken by value and
// moved from, so the buffer is handed on without a copy.
std::vector<float> Done(SynthClip clip, float peak = 0.85f) {
    clip.Normalize(peak);
    return clip.TakeSamples();
}

/// A struck bell or coin: a sine with an inharmonic partial and a quick decay.
Voice Bell(float start, float freq, float gain, float decay, float duration = 0) {
    Voice v;
    v.wave = Wave::Sine;
    v.start = start;
    v.freqStart = freq;
    v.gain = gain;
    v.attack = 0.002f;
    v.decay = decay;
    // Six time constants bring the level down to exp(-6), about 0.25 %, so the voice can stop
    // there unheard. A decay of 0.05 s gives a voice of 0.3 s.
    v.duration = duration > 0 ? duration : decay * 6.f;
    v.partialRatio = 2.76f;
    v.partialGain = 0.35f;
    return v;
}

/// A brass-like note: a saw through a low-pass that opens with the attack.
Voice Brass(float start, float freq, float duration, float gain) {
    Voice v;
    v.wave = Wave::Saw;
    v.start = start;
    v.duration = duration;
    v.freqStart = freq;
    v.gain = gain;
    v.attack = 0.03f;
    // The decay is tied to the length, so short and long notes both end at roughly half their
    // level and sound held rather than struck. For 0.42 s the decay is 0.63 s, which leaves
    // exp(-0.39 / 0.63), about 0.54, at the end.
    v.decay = duration * 1.5f;
    // SynthClip::Add moves the cutoff over the whole duration, so a short note brightens faster
    // than a long one.
    v.lowpassStart = 900;
    v.lowpassEnd = 2600;
    v.vibratoHz = 5.5f;
    v.vibratoCents = 12;
    return v;
}

// The two cutoffs leave a band of noise between `highpass` and `lowpass`. A zero `decay` keeps the
// level flat, and a zero `lowpassEnd` keeps the low-pass where it starts.
Voice NoiseBurst(float start, float duration, float gain, float lowpass, float highpass,
                 float decay = 0, float lowpassEnd = 0) {
    Voice v;
    v.wave = Wave::Noise;
    v.start = start;
    v.duration = duration;
    v.gain = gain;
    v.attack = 0.002f;
    v.decay = decay;
    v.lowpassStart = lowpass;
    v.lowpassEnd = lowpassEnd;
    v.highpass = highpass;
    return v;
}

// A `to` of 0 means no sweep: the pitch stays at `from`. The attack is left at the Voice default
// of 4 ms, and recipes that need another one set it on the returned voice.
Voice Sweep(Wave wave, float start, float duration, float from, float to, float gain,
            float decay = 0) {
    Voice v;
    v.wave = wave;
    v.start = start;
    v.duration = duration;
    v.freqStart = from;
    v.freqEnd = to;
    v.gain = gain;
    v.decay = decay;
    return v;
}

// The recipes ----------------------------------------------------------------

std::vector<float> ClickClip() {
    SynthClip c = Clip(0.06f);
    c.Add(Sweep(Wave::Sine, 0, 0.05f, 2200, 1400, 0.6f, 0.012f));
    c.Add(NoiseBurst(0, 0.012f, 0.25f, 6000, 1500, 0.003f));
    return Done(std::move(c), 0.7f);
}

// The decay follows the length, so pops of any length have the same shape: 0.12 s decays with a
// constant of 0.042 s. The extra 0.02 s leaves a little silence after the sweep.
std::vector<float> PopClip(float from, float to, float length) {
    SynthClip c = Clip(length + 0.02f);
    Voice v = Sweep(Wave::Sine, 0, length, from, to, 0.8f, length * 0.35f);
    v.attack = 0.003f;
    c.Add(v);
    c.Add(NoiseBurst(0, 0.01f, 0.15f, 4000, 800, 0.003f));
    return Done(std::move(c));
}

std::vector<float> TileDestroyClip() {
    SynthClip c = Clip(0.22f);
    c.Add(Sweep(Wave::Sine, 0, 0.18f, 1100, 320, 0.6f, 0.05f));
    // Starts a fifth above the sine (1650 / 1100 = 1.5) and dies sooner, so it colours only the
    // beginning of the sound.
    c.Add(Sweep(Wave::Triangle, 0, 0.12f, 1650, 500, 0.25f, 0.03f));
    // The low-pass closes from 3500 to 900 Hz during the burst, so the noise gets duller as the
    // tones fall.
    c.Add(NoiseBurst(0, 0.08f, 0.3f, 3500, 600, 0.02f, 900));
    return Done(std::move(c), 0.75f);
}

std::vector<float> TilePlaceClip() {
    SynthClip c = Clip(0.2f);
    // The falling low sine carries the thump; the noise and the short high sine below only mark
    // the moment of contact.
    c.Add(Sweep(Wave::Sine, 0, 0.18f, 210, 95, 0.9f, 0.05f));
    c.Add(NoiseBurst(0, 0.03f, 0.35f, 2500, 200, 0.008f));
    c.Add(Sweep(Wave::Sine, 0, 0.05f, 1500, 1200, 0.15f, 0.01f));
    return Done(std::move(c));
}

std::vector<float> WhooshClip() {
    SynthClip c = Clip(0.42f);
    // With no decay, the swell comes from the long attack set below and from the low-pass opening
    // from 500 to 3800 Hz.
    Voice v = NoiseBurst(0, 0.4f, 0.8f, 500, 150, 0, 3800);
    v.attack = 0.2f;
    c.Add(v);
    // Starts at 0.2 s, just when the first burst reaches full level, and closes its low-pass
    // again. The overlap turns a rise into a rise and fall. Both bursts end at 0.4 s, inside the
    // clip.
    Voice tail = NoiseBurst(0.2f, 0.2f, 0.5f, 3800, 400, 0.06f, 900);
    c.Add(tail);
    return Done(std::move(c), 0.7f);
}

std::vector<float> NewTilesClip() {
    SynthClip c = Clip(0.35f);
    c.Add(Bell(0, Note(76), 0.5f, 0.06f));
    // Seven semitones above the first bell. At its default length it would ring until 0.55 s, so
    // the end of the clip cuts it at 0.35 s, when it has decayed to about 3 %.
    c.Add(Bell(0.07f, Note(83), 0.5f, 0.08f));
    c.Add(NoiseBurst(0, 0.25f, 0.2f, 800, 200, 0.08f, 3000));
    return Done(std::move(c), 0.75f);
}

std::vector<float> SliderUpClip() {
    SynthClip c = Clip(0.3f);
    // Twelve note numbers from start to end, so the pitch glides up exactly one octave.
    Voice v = Sweep(Wave::Sine, 0, 0.25f, Note(76), Note(88), 0.6f, 0.1f);
    // A whole-number ratio adds a plain octave overtone, which blends with the tone where the
    // ratio used by Bell would ring like metal.
    v.partialRatio = 2;
    v.partialGain = 0.3f;
    c.Add(v);
    c.Add(Bell(0.12f, Note(91), 0.3f, 0.05f));
    return Done(std::move(c), 0.75f);
}

std::vector<float> WinClip() {
    SynthClip c = Clip(1.3f);
    const std::array<int, 4> notes{72, 76, 79, 84};
    // The notes come 0.11 s apart. The first three decay quickly, while the last one, at 0.33 s,
    // gets the longer decay and rings on.
    for (std::size_t i = 0; i < notes.size(); ++i)
        c.Add(Bell(0.11f * static_cast<float>(i), Note(notes[i]), 0.5f, i == 3 ? 0.3f : 0.12f));
    // Falls on the next step of the same rhythm (4 * 0.11 s) and adds a quieter high note over the
    // ringing one.
    c.Add(Bell(0.44f, Note(88), 0.25f, 0.3f));
    // Has to follow the last Add, because Echo repeats only what is already in the buffer. The
    // three repeats have gains of 0.3, 0.09 and 0.027.
    c.Echo(0.09f, 0.3f, 3);
    return Done(std::move(c));
}

std::vector<float> RetryClip() {
    SynthClip c = Clip(0.45f);
    c.Add(Sweep(Wave::Triangle, 0, 0.14f, Note(67), Note(64), 0.5f, 0.05f));
    // Picks up the note the first sweep ended on, 0.01 s after that one stops, so the two are
    // heard as one line that dips and then rises.
    c.Add(Sweep(Wave::Triangle, 0.15f, 0.25f, Note(64), Note(72), 0.5f, 0.08f));
    return Done(std::move(c), 0.75f);
}

std::vector<float> FanfareClip() {
    SynthClip c = Clip(1.9f);
    struct N {
        float start, length;
        int note;
    };
    // Start and length in seconds, then the MIDI note. Every note ends before the next begins, and
    // the last one ends at 1.85 s, just inside the 1.9 s clip.
    const std::array<N, 6> line{{{0, 0.14f, 67},
                                 {0.16f, 0.14f, 67},
                                 {0.32f, 0.14f, 67},
                                 {0.48f, 0.42f, 72},
                                 {0.92f, 0.16f, 67},
                                 {1.1f, 0.75f, 72}}};
    for (const N& n : line) {
        // Each melody note is three voices: the note itself, a major third above it (+4) and the
        // octave below (-12). The melody has the highest gain, so it stays in front.
        c.Add(Brass(n.start, Note(n.note), n.length, 0.45f));
        c.Add(Brass(n.start, Note(n.note + 4), n.length, 0.25f));
        c.Add(Brass(n.start, Note(n.note - 12), n.length, 0.2f));
    }
    c.Echo(0.11f, 0.25f, 2);
    return Done(std::move(c));
}

std::vector<float> FinishClip() {
    SynthClip c = Clip(1.0f);
    // At 0.06 s apart the bells overlap, since each one lasts 0.72 s (six times its decay).
    const std::array<int, 6> notes{84, 88, 91, 96, 91, 96};
    for (std::size_t i = 0; i < notes.size(); ++i)
        c.Add(Bell(0.06f * static_cast<float>(i), Note(notes[i]), 0.35f, 0.12f));
    c.Echo(0.07f, 0.35f, 4);
    return Done(std::move(c), 0.75f);
}

std::vector<float> FailClip() {
    SynthClip c = Clip(1.4f);
    const std::array<int, 3> notes{67, 63, 60};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The first two notes hold their pitch, because an end frequency of 0 means no glide. The
        // third lasts longer and sags to 0.94 of its frequency, a little over a semitone. It
        // starts at 0.44 s and ends at 1.34 s, within the 1.4 s clip.
        Voice v =
            Sweep(Wave::Triangle, 0.22f * static_cast<float>(i), i == 2 ? 0.9f : 0.24f,
                  Note(notes[i]), i == 2 ? Note(notes[i]) * 0.94f : 0, 0.5f, i == 2 ? 0.4f : 0.15f);
        // Only the last note wavers: with a rate of 0, Add skips the vibrato whatever the depth
        // below says.
        v.vibratoHz = i == 2 ? 6.f : 0.f;
        v.vibratoCents = 25;
        c.Add(v);
        // A sine an octave lower supports each note. It lasts 0.3 s while the notes come every
        // 0.22 s, so the supports overlap and join the line together.
        c.Add(Sweep(Wave::Sine, 0.22f * static_cast<float>(i), 0.3f, Note(notes[i] - 12), 0, 0.3f,
                    0.15f));
    }
    return Done(std::move(c));
}

std::vector<float> ClockClip() {
    SynthClip c = Clip(1.0f);
    // The ticks fall at 0 and 0.5 s of a clip of exactly one second, so the beat stays even when
    // the clip is repeated end to end. The second tick is lower than the first.
    for (int i = 0; i < 2; ++i) {
        const float t = 0.5f * static_cast<float>(i);
        c.Add(NoiseBurst(t, 0.02f, 0.5f, 7000, 2000, 0.004f));
        c.Add(Sweep(Wave::Sine, t, 0.06f, i == 0 ? 2400.f : 1900.f, 0, 0.4f, 0.012f));
    }
    return Done(std::move(c), 0.75f);
}

// Everything but the bells' ring is set as a share of `seconds`, so the rise and the bell entries
// keep their proportions at any length. The extra 0.2 s gives the last bell room to fade.
std::vector<float> UnlockingClip(float seconds) {
    SynthClip c = Clip(seconds + 0.2f);
    Voice rise = Sweep(Wave::Saw, 0, seconds, 180, 900, 0.25f);
    rise.attack = seconds * 0.6f;
    rise.lowpassStart = 400;
    rise.lowpassEnd = 3000;
    c.Add(rise);
    const std::array<int, 4> notes{72, 79, 84, 91};
    // Bells enter at 40, 55, 70 and 85 % of the rise, each higher than the one before.
    for (std::size_t i = 0; i < notes.size(); ++i)
        c.Add(Bell(seconds * (0.4f + 0.15f * static_cast<float>(i)), Note(notes[i]), 0.3f, 0.1f));
    return Done(std::move(c), 0.75f);
}

std::vector<float> UnlockReachedClip() {
    SynthClip c = Clip(0.8f);
    c.Add(Bell(0, Note(79), 0.4f, 0.15f));
    c.Add(Bell(0.1f, Note(84), 0.4f, 0.15f));
    c.Add(Bell(0.2f, Note(88), 0.45f, 0.25f));
    c.Echo(0.08f, 0.3f, 2);
    return Done(std::move(c), 0.75f);
}

std::vector<float> TimeFreezeClip() {
    SynthClip c = Clip(1.2f);
    // Three tones start together, four semitones apart, and each slides down seven semitones. The
    // factor 1.003 raises only the starting pitch, by about 5 cents.
    for (int i = 0; i < 3; ++i) {
        Voice v =
            Sweep(Wave::Sine, 0, 1.1f, Note(91 + i * 4) * 1.003f, Note(84 + i * 4), 0.25f, 0.4f);
        v.vibratoHz = 9;
        v.vibratoCents = 20;
        c.Add(v);
    }
    c.Add(NoiseBurst(0, 0.9f, 0.25f, 9000, 3500, 0.3f));
    return Done(std::move(c), 0.75f);
}

std::vector<float> MagnetClip() {
    SynthClip c = Clip(0.8f);
    // One octave up over the clip. The fast, deep vibrato set below gives the wobble, and the
    // low-pass takes the edge off the square wave.
    Voice v = Sweep(Wave::Square, 0, 0.75f, 110, 220, 0.35f);
    v.vibratoHz = 14;
    v.vibratoCents = 60;
    v.lowpassStart = 700;
    v.lowpassEnd = 1800;
    v.attack = 0.1f;
    c.Add(v);
    return Done(std::move(c), 0.7f);
}

std::vector<float> CashScatterClip() {
    SynthClip c = Clip(0.9f);
    // The order of the notes and the `i % 3` offsets make the coins sound scattered without random
    // numbers, so the clip is the same each time. The first starts are 0, 0.065, 0.13 and 0.165 s.
    const std::array<int, 10> notes{95, 100, 93, 98, 96, 101, 94, 99, 97, 100};
    for (std::size_t i = 0; i < notes.size(); ++i)
        c.Add(Bell(0.055f * static_cast<float>(i) + 0.01f * static_cast<float>(i % 3),
                   Note(notes[i]), 0.3f, 0.05f));
    return Done(std::move(c), 0.7f);
}

std::vector<float> CashPickClip() {
    SynthClip c = Clip(0.35f);
    // The explicit 0.08 s replaces the default of six decays (0.24 s), so the first note stops
    // almost as soon as the second begins at 0.07 s.
    c.Add(Bell(0, Note(83), 0.45f, 0.04f, 0.08f));
    c.Add(Bell(0.07f, Note(88), 0.5f, 0.1f));
    return Done(std::move(c), 0.75f);
}

std::vector<float> VehicleClip() {
    SynthClip c = Clip(0.7f);
    Voice engine = Sweep(Wave::Saw, 0, 0.65f, 70, 130, 0.5f, 0.4f);
    // With no end cutoff given, the low-pass stays at 500 Hz for the whole sweep. The vibrato
    // below is quick enough to be heard as a rattle rather than as a change of pitch.
    engine.lowpassStart = 500;
    engine.vibratoHz = 22;
    engine.vibratoCents = 80;
    c.Add(engine);
    c.Add(NoiseBurst(0, 0.15f, 0.4f, 1500, 100, 0.05f));
    return Done(std::move(c), 0.7f);
}

/// Ratchet ticks that loop seamlessly (the counting sound).
std::vector<float> ScrollingClip() {
    // Twelve ticks of 0.05 s fill the 0.6 s exactly, so the first tick of the next round comes on
    // time. The number of ticks must stay even, or the switch between the two pitches would
    // stumble at the loop. A change to the spacing or the count needs a matching clip length.
    SynthClip c = Clip(0.6f);
    for (int i = 0; i < 12; ++i) {
        const float t = 0.05f * static_cast<float>(i);
        c.Add(NoiseBurst(t, 0.012f, 0.5f, 6000, 1800, 0.003f));
        c.Add(Sweep(Wave::Sine, t, 0.02f, i % 2 ? 2600.f : 3100.f, 0, 0.3f, 0.005f));
    }
    return Done(std::move(c), 0.6f);
}

/// Long enough that a start ten seconds in still hears the end of it.
std::vector<float> ShufflingClip() {
    SynthClip c = Clip(10.6f);
    for (int i = 0; i < 96; ++i) {
        // The offset runs through 0, 0.03 and 0.06 s and the gain through four levels, so the
        // pattern repeats only every twelve strokes. The last stroke starts at 10.51 s and ends at
        // 10.58 s, inside the clip.
        const float t = 0.11f * static_cast<float>(i) + 0.03f * static_cast<float>((i * 7) % 3);
        c.Add(NoiseBurst(t, 0.07f, 0.4f + 0.1f * static_cast<float>(i % 4), 4500, 700, 0.02f));
    }
    return Done(std::move(c), 0.6f);
}

std::vector<float> WifiErrorClip() {
    SynthClip c = Clip(0.55f);
    // Without a decay both notes hold their level until the closing fade, which gives a flat buzz.
    // The second is seven semitones lower.
    c.Add(Sweep(Wave::Square, 0, 0.18f, Note(69), 0, 0.3f));
    c.Add(Sweep(Wave::Square, 0.22f, 0.28f, Note(62), 0, 0.3f));
    return Done(std::move(c), 0.6f);
}

std::vector<float> MonumentUpgradeClip() {
    SynthClip c = Clip(1.3f);
    // A sine falling one octave and a burst of dull noise make the impact. The bells start at 0.25
    // s, when the sine is well into its decay.
    c.Add(Sweep(Wave::Sine, 0, 0.4f, 90, 45, 0.8f, 0.15f));
    c.Add(NoiseBurst(0, 0.3f, 0.4f, 1200, 80, 0.1f));
    const std::array<int, 3> notes{79, 84, 88};
    for (std::size_t i = 0; i < notes.size(); ++i)
        c.Add(Bell(0.25f + 0.12f * static_cast<float>(i), Note(notes[i]), 0.35f, 0.2f));
    c.Echo(0.1f, 0.3f, 3);
    return Done(std::move(c));
}

std::vector<float> FireworksClip() {
    SynthClip c = Clip(1.6f);
    for (int i = 0; i < 4; ++i) {
        const float t = 0.3f * static_cast<float>(i);
        c.Add(Sweep(Wave::Sine, t, 0.25f, 300, 1400, 0.15f));
        // The burst starts at the very moment the rising whistle ends. The last one, from 1.15 to
        // 1.5 s, still fits in the clip.
        c.Add(NoiseBurst(t + 0.25f, 0.35f, 0.6f, 5000, 300, 0.08f, 900));
    }
    return Done(std::move(c), 0.7f);
}

std::vector<float> WheelSpinClip() {
    SynthClip c = Clip(3.0f);
    float t = 0;
    // The loop is bounded by time, not by a number of ticks, and stops short of 3 s so that the
    // last tick fits whole. With the growing gap below it makes 37 ticks, the last at about 2.83
    // s.
    for (int i = 0; t < 2.9f; ++i) {
        c.Add(NoiseBurst(t, 0.015f, 0.5f, 5000, 1500, 0.004f));
        c.Add(Sweep(Wave::Sine, t, 0.03f, 1800, 0, 0.3f, 0.008f));
        t += 0.04f + 0.0022f * static_cast<float>(i);  // the wheel slows down
    }
    return Done(std::move(c), 0.6f);
}

/// Eight bars of a light tune over C, A minor, F and G; ends exactly on the
/// bar line so the loop has no seam.
std::vector<float> BackgroundMusicClip() {
    // 100 beats a minute: a beat is 0.6 s, a bar 2.4 s and the eight bars 19.2 s. All times below
    // derive from these two constants, so the tempo can be changed here alone.
    constexpr float kBeat = 60.f / 100.f;
    constexpr float kBar = kBeat * 4;
    SynthClip c = Clip(kBar * 8);
    const std::array<std::array<int, 3>, 4> chords{
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    // Positions within the current chord, one for each half beat of the bar, so the same figure
    // fits every chord.
    const std::array<int, 8> arpeggio{0, 1, 2, 1, 0, 2, 1, 2};
    // Two notes a bar for eight bars, indexed by bar * 2 + half.
    const std::array<int, 16> melody{76, 79, 81, 79, 76, 72, 74, 76,
                                     77, 76, 74, 72, 74, 71, 72, 74};
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float barStart = kBar * static_cast<float>(bar);
        for (int note : chord) {
            Voice pad;
            pad.wave = Wave::Triangle;
            pad.start = barStart;
            // Ends 0.01 s before the bar line, so the closing fade is over before the next chord
            // enters. No voice here is meant to cross a bar line: at the end of the last bar Add
            // would drop the rest of it, and the loop would be heard to jump.
            pad.duration = kBar - 0.01f;
            pad.freqStart = Note(note);
            pad.gain = 0.08f;
            pad.attack = 0.4f;
            pad.lowpassStart = 900;
            c.Add(pad);
        }
        for (int beat = 0; beat < 4; ++beat) {
            // The root of the chord an octave down on every beat, cut to 0.9 of the beat so that
            // repeated notes stay separate.
            Voice bass = Sweep(Wave::Sine, barStart + kBeat * static_cast<float>(beat),
                               kBeat * 0.9f, Note(chord[0] - 12), 0, 0.3f, 0.25f);
            c.Add(bass);
            // Quiet high noise halfway between the beats, as a light off-beat tick.
            c.Add(NoiseBurst(barStart + kBeat * (static_cast<float>(beat) + 0.5f), 0.05f, 0.05f,
                             9000, 5000, 0.015f));
        }
        for (std::size_t step = 0; step < arpeggio.size(); ++step)
            c.Add(Bell(barStart + kBeat * 0.5f * static_cast<float>(step),
                       Note(chord[static_cast<std::size_t>(arpeggio[step])] + 12), 0.12f, 0.12f,
                       kBeat * 0.5f));
        // The melody rests in bars 0 and 2 and then plays to the end, so the tune builds up. The
        // index follows the bar, not the notes played: bar 1 begins with entry 2, note 81.
        if (bar % 2 == 1 || bar >= 4) {
            for (int half = 0; half < 2; ++half) {
                const std::size_t index = static_cast<std::size_t>((bar * 2 + half) % 16);
                Voice lead = Bell(barStart + kBar * 0.5f * static_cast<float>(half),
                                  Note(melody[index]), 0.16f, 0.35f, kBar * 0.45f);
                // Replaces Bell's partial with a soft octave, so the lead sounds rounder than the
                // arpeggio.
                lead.partialRatio = 2;
                lead.partialGain = 0.15f;
                c.Add(lead);
            }
        }
    }
    return Done(std::move(c), 0.6f);
}

using Recipe = std::vector<float> (*)();

// The recipe is a plain function pointer, so a lambda in the table must not capture anything.
// Lambdas are how recipes with parameters, such as PopClip, get their values.
struct Entry {
    std::string_view name;
    Recipe recipe;
};

// The names are the clip names the game asks for, letter for letter, plus
// the clips its scene data gives to monuments, the spin wheel and fireworks.
const std::array<Entry, 31> kRecipes{{
    {"Click", ClickClip},
    {"Win", WinClip},
    {"Retry", RetryClip},
    {"TileDestroy", TileDestroyClip},
    {"NewTiles2", NewTilesClip},
    {"TilePlace", TilePlaceClip},
    {"Vehicle Action -_2_1", VehicleClip},
    {"scrollingsfx2", ScrollingClip},
    {"scrolling", ScrollingClip},
    {"SliderUp", SliderUpClip},
    {"Packs Shuffling", ShufflingClip},
    {"whoosh", WhooshClip},
    {"Panel Pop", [] { return PopClip(260, 520, 0.12f); }},
    {"finish", FinishClip},
    {"Trumpets 2", FanfareClip},
    {"LevelFailSound", FailClip},
    {"ClockSound", ClockClip},
    {"PowerUps Unlocking", [] { return UnlockingClip(1.0f); }},
    {"PowerUpsUnlocking", UnlockReachedClip},
    {"Time Freeze", TimeFreezeClip},
    {"Magnet PowerUp", MagnetClip},
    {"CashScattering", CashScatterClip},
    {"CashPick", CashPickClip},
    {"pop", [] { return PopClip(420, 980, 0.08f); }},
    {"WifiError", WifiErrorClip},
    {"MonumentUpgrade", MonumentUpgradeClip},
    {"StacksVolley", [] { return ShufflingClip(); }},
    {"Fireworks", FireworksClip},
    {"WheelSpin", WheelSpinClip},
    {"Confetti", [] { return PopClip(600, 1500, 0.1f); }},
    {kBackgroundMusicClip, BackgroundMusicClip},
}};

}  // namespace

// The array is built on the first call and lives until the program ends, so the returned span
// stays valid. Its size comes from the table, so a new entry shows up here by itself.
std::span<const std::string_view> ClipNames() {
    static const auto names = [] {
        std::array<std::string_view, kRecipes.size()> out{};
        for (std::size_t i = 0; i < kRecipes.size(); ++i) out[i] = kRecipes[i].name;
        return out;
    }();
    return names;
}

// Names are compared exactly, including case and spaces. The clip is computed anew on every call
// and nothing is cached here, so a caller that plays it often should keep the result.
std::vector<float> SynthesizeClip(std::string_view name) {
    for (const Entry& e : kRecipes)
        if (e.name == name) return e.recipe();
    return {};
}

}  // namespace desktop
