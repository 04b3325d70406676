#pragma once
// A small offline synthesiser: the game's sounds and music loops are described in JSON
// (assets/audio/*.json, format in assets/audio/README.md) and rendered once into 16-bit PCM.
//
//   SynthDescription d = LoadSynthDescription(assets, "audio/click.json");  // AssetError on bad data
//   RenderedSound s = RenderSynth(d);
//
// Two kinds of description:
//   "sound"  layered voices, each an oscillator with envelope, pitch curve, vibrato, tremolo and filters
//   "music"  instruments (layered voices) played by tracks of note patterns on a step grid
// Loops are rendered circularly (what rings past the end sounds again at the start), so the seam is
// as smooth as the rest of the signal.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Json.h"

namespace engine {

// Raised whenever a change to the synthesis changes what a description sounds like: sounds rendered
// and kept by an older version are then rendered anew.
constexpr int kSynthVersion = 1;

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

struct SynthEnvelope {
    float attack = 0.005f;  // seconds from 0 to full level
    float decay = 0.1f;     // seconds from full level down to sustain
    float sustain = 0.8f;   // level held while the note is on (0..1)
    float release = 0.08f;  // seconds from the level at note-off down to 0
};

struct SynthPitchPoint {
    float time = 0.0f;       // seconds after the voice starts
    float semitones = 0.0f;  // offset from the voice's frequency
};

enum class SynthFilterType { LowPass, HighPass, BandPass };

struct SynthFilter {
    SynthFilterType type = SynthFilterType::LowPass;
    float cutoff = 1000.0f;   // Hz at the voice's start
    float cutoffEnd = -1.0f;  // Hz at note-off (exponential sweep); < 0: no sweep
    float q = 0.707f;         // band pass only
};

// A band-pass resonance summed in parallel with the others (vowel-like colour).
struct SynthFormant {
    float freq = 800.0f;
    float freqEnd = -1.0f;  // < 0: fixed
    float q = 5.0f;
    float gain = 1.0f;
};

struct SynthVoice {
    SynthWave wave = SynthWave::Sine;
    float pulseWidth = 0.5f;  // square only, 0.05..0.95
    // Frequency in Hz (sounds; fixed-pitch instrument voices such as drums). < 0: none given.
    float freq = -1.0f;
    float ratio = 1.0f;     // instrument voices: multiple of the played note's frequency
    float detune = 0.0f;    // cents
    float start = 0.0f;     // sounds: seconds from the clip's start
    float duration = 0.1f;  // sounds: seconds the note is held (then the release)
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    SynthEnvelope envelope;
    std::vector<SynthPitchPoint> pitch;
    float vibratoRate = 0.0f, vibratoDepth = 0.0f, vibratoDelay = 0.0f;  // Hz, semitones, seconds
    float tremoloRate = 0.0f, tremoloDepth = 0.0f;                       // Hz, 0..1
    std::vector<SynthFilter> filters;
    std::vector<SynthFormant> formants;
    uint32_t seed = 1;  // noise
    // Seconds the voice sounds: held time plus release.
    float Span(float held) const { return held + envelope.release; }
};

struct SynthInstrument {
    std::vector<SynthVoice> voices;
    float gate = 0.9f;  // part of a note's length it is held
    float gain = 1.0f;
};

// One step of a pattern: the notes it starts (MIDI numbers; empty for a rest or a hold).
struct SynthStep {
    std::vector<int> notes;  // for drums a hit is note -1 (the instrument's own pitch)
    int length = 1;          // steps until the next note or rest
    float velocity = 1.0f;
    bool starts = false;
};

struct SynthTrack {
    std::string name;
    std::string instrument;
    float gain = 1.0f;
    float pan = 0.0f;
    int transpose = 0;
    std::vector<SynthStep> steps;  // the whole sequence laid out
};

struct SynthDescription {
    std::string file;
    std::string name;
    bool music = false;
    int sampleRate = 44100;
    int channels = 1;
    float gain = 1.0f;
    bool loop = false;
    float length = -1.0f;  // seconds; < 0: until the last voice has rung out
    // sound
    std::vector<SynthVoice> voices;
    // music
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    float swing = 0.0f;  // delay of every second step, as a part of a step
    std::map<std::string, SynthInstrument> instruments;
    std::vector<SynthTrack> tracks;
    int songSteps = 0;

    float StepSeconds() const { return 60.0f / tempo / float(stepsPerBeat); }
    // Length of the rendered clip in seconds.
    double Length() const;
};

struct RenderedSound {
    int sampleRate = 44100;
    int channels = 1;
    bool loop = false;
    std::vector<int16_t> samples;  // interleaved
    float peakBeforeLimiter = 0.0f;
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Length() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// Level figures of a rendered sound (all channels together), for checks and the sound tool.
struct SoundStats {
    double length = 0.0;
    float peak = 0.0f;  // 0..1
    float rms = 0.0f;
    float dc = 0.0f;  // mean
    // Largest step between neighbouring samples at the loop seam (last to first), and the largest
    // step anywhere; a seam step far above the typical one is a click.
    float seamStep = 0.0f;
    float maxStep = 0.0f;
};

// Reads a description; throws AssetError with the file and the JSON path of the fault.
SynthDescription ParseSynthDescription(const Json& json, const std::string& file);
SynthDescription LoadSynthDescription(const AssetRoot& assets, const std::string& relPath);

// Renders to 16-bit PCM: voices, master gain, DC blocking, a look-ahead limiter to 0.95 peak. When
// `cancel` is given and becomes true the rendering stops early and returns an empty sound.
RenderedSound RenderSynth(const SynthDescription& desc, const std::atomic<bool>* cancel = nullptr);

SoundStats AnalyseSound(const RenderedSound& sound);

// A MIDI note number from a name such as "C4", "F#3", "Bb2" (A4 = 69 = 440 Hz); -1 if not a note.
int ParseNoteName(const std::string& name);
float NoteFrequency(int midi);

// A complete 16-bit PCM WAV file.
std::vector<uint8_t> EncodeWav(const RenderedSound& sound);

}  // namespace engine
