/*
 * Turns a JSON description of a sound or a piece of music into 16-bit samples, and can measure the
 * result or pack it as a WAV file. Parsing checks ranges and names and throws on bad input, so
 * rendering relies on values that are already valid. RenderSynth mixes the voices one after
 * another into a shared float buffer, then applies gain, DC removal, limiting and a closing fade
 * in that order before converting to integers. Music takes the same path: patterns become steps,
 * and each note of a step is rendered through the voices of its instrument.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>
#include <sstream>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Bounds the start and duration of a single voice as well as the length of the whole sound, which
// also keeps the mixing buffer to a known size.
constexpr float kMaxSeconds = 120.0f;
// Highest level a finished sample may have. Limit scales peaks down to it and the last clamp in
// RenderSynth enforces it, so the largest stored sample is 0.95 * 32767, rounded to 31129.
constexpr float kLimit = 0.95f;

// ---------------------------------------------------------------- reading

// Members a description object may carry; anything else is most likely a typo, so it is an error.
void CheckMembers(const JsonReader& r, std::initializer_list<const char*> allowed) {
    if (!r.IsObject()) return;
    std::set<std::string> ok(allowed.begin(), allowed.end());
    // A "comment" member is accepted in any object checked here, and is left out of the list shown
    // in the error.
    ok.insert("comment");
    for (auto it = r.Node().begin(); it != r.Node().end(); ++it) {
        if (ok.count(it.key())) continue;
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
        throw AssetError(r.File(), r.PathOf(it.key()),
                         "unknown member \"" + it.key() + "\" (expected one of: " + list + ")");
    }
}

float RangedFloat(const JsonReader& r, const std::string& key, float def, float lo, float hi) {
    float v = r.Float(key, def);
    // The bounds are inclusive. The finite test is needed because NaN compares false with both
    // bounds and would pass them.
    if (!std::isfinite(v) || v < lo || v > hi)
        r.Fail(key, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

SynthWave ReadWave(const JsonReader& r) {
    // The position in this list is cast straight to SynthWave, so the order must match the enum. A
    // missing "wave" gives entry 0, the sine.
    static const std::vector<std::string> names = {"sine", "square", "saw", "triangle", "noise"};
    return SynthWave(ReadEnum(r, "wave", names, 0));
}

SynthEnvelope ReadEnvelope(const JsonReader& r) {
    CheckMembers(r, {"attack", "decay", "sustain", "release"});
    SynthEnvelope e;
    e.attack = RangedFloat(r, "attack", e.attack, 0.0f, 30.0f);
    e.decay = RangedFloat(r, "decay", e.decay, 0.0f, 30.0f);
    e.sustain = RangedFloat(r, "sustain", e.sustain, 0.0f, 1.0f);
    e.release = RangedFloat(r, "release", e.release, 0.0f, 30.0f);
    return e;
}

SynthFilter ReadFilter(const JsonReader& r) {
    CheckMembers(r, {"type", "cutoff", "cutoffEnd", "q"});
    SynthFilter f;
    // The same cast by position as in ReadWave, but without a default.
    f.type = SynthFilterType(ReadEnum(r, "type", {"lowpass", "highpass", "bandpass"}));
    f.cutoff = RangedFloat(r, "cutoff", f.cutoff, 10.0f, 22000.0f);
    // Read only when present, because the default of 0 passed here lies below the range and would
    // be refused. SweptFrequency takes a negative end as "no sweep".
    if (r.Has("cutoffEnd")) f.cutoffEnd = RangedFloat(r, "cutoffEnd", 0.0f, 10.0f, 22000.0f);
    f.q = RangedFloat(r, "q", f.q, 0.1f, 40.0f);
    return f;
}

SynthFormant ReadFormant(const JsonReader& r) {
    CheckMembers(r, {"freq", "freqEnd", "q", "gain"});
    SynthFormant f;
    f.freq = RangedFloat(r, "freq", f.freq, 20.0f, 20000.0f);
    if (r.Has("freqEnd")) f.freqEnd = RangedFloat(r, "freqEnd", 0.0f, 20.0f, 20000.0f);
    f.q = RangedFloat(r, "q", f.q, 0.3f, 60.0f);
    f.gain = RangedFloat(r, "gain", f.gain, 0.0f, 10.0f);
    return f;
}

// sound: a voice of a sound (needs a pitch unless it is noise); otherwise a voice of an instrument.
SynthVoice ReadVoice(const JsonReader& r, bool sound) {
    CheckMembers(r, {"wave", "pulseWidth", "freq", "note", "ratio", "detune", "start", "duration", "gain",
                     "pan", "envelope", "pitch", "vibrato", "tremolo", "filters", "formants", "seed"});
    SynthVoice v;
    v.wave = ReadWave(r);
    v.pulseWidth = RangedFloat(r, "pulseWidth", v.pulseWidth, 0.05f, 0.95f);
    // Both members set the same field, so giving both is an error rather than letting one silently
    // win.
    if (r.Has("freq") && r.Has("note")) r.Fail("note", "give either \"freq\" or \"note\", not both");
    if (r.Has("freq")) v.freq = RangedFloat(r, "freq", 0.0f, 1.0f, 20000.0f);
    if (r.Has("note")) {
        int midi = ParseNoteName(r.String("note"));
        if (midi < 0) r.Fail("note", "expected a note name such as \"A4\" or \"F#3\"");
        v.freq = NoteFrequency(midi);
    }
    // A negative freq means that none was given. Noise may go without, and then a new random value
    // is drawn for each sample. An instrument voice may also lack one, since it takes its pitch
    // from the notes.
    if (sound && v.freq < 0.0f) {
        if (v.wave != SynthWave::Noise) r.Fail("freq", "a voice needs \"freq\" or \"note\"");
    }
    v.ratio = RangedFloat(r, "ratio", v.ratio, 0.01f, 64.0f);
    v.detune = RangedFloat(r, "detune", v.detune, -2400.0f, 2400.0f);
    if (sound) {
        v.start = RangedFloat(r, "start", 0.0f, 0.0f, kMaxSeconds);
        v.duration = RangedFloat(r, "duration", v.duration, 0.0f, kMaxSeconds);
    } else {
        // Timing given here would have no effect, because RenderSynth passes the start and held
        // time of the note instead, so it is reported as an error.
        if (r.Has("start")) r.Fail("start", "instrument voices are started by the notes of the tracks");
        if (r.Has("duration")) r.Fail("duration", "instrument voices last as long as their notes");
    }
    v.gain = RangedFloat(r, "gain", v.gain, 0.0f, 10.0f);
    v.pan = RangedFloat(r, "pan", v.pan, -1.0f, 1.0f);
    if (r.Has("envelope")) v.envelope = ReadEnvelope(r.Object("envelope"));
    if (r.Has("pitch")) {
        const Json& arr = r.Array("pitch");
        for (size_t i = 0; i < arr.size(); ++i) {
            const Json& p = arr[i];
            std::string where = r.PathOf("pitch") + "/" + std::to_string(i);
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw AssetError(r.File(), where, "expected [seconds, semitones]");
            SynthPitchPoint pt{p[0].get<float>(), p[1].get<float>()};
            // Equal times are allowed and make a jump: with points [1, 0] and [1, 12] the pitch is
            // 0 up to second 1 and 12 semitones just after it. PitchAt relies on the times being
            // in order.
            if (pt.time < 0.0f || std::fabs(pt.semitones) > 96.0f ||
                (!v.pitch.empty() && pt.time < v.pitch.back().time))
                throw AssetError(r.File(), where, "times must not go backwards, semitones within ±96");
            v.pitch.push_back(pt);
        }
    }
    if (r.Has("vibrato")) {
        JsonReader vr = r.Object("vibrato");
        CheckMembers(vr, {"rate", "depth", "delay"});
        // These defaults apply only when the "vibrato" object is present, so an empty object
        // already gives a vibrato of 0.2 semitones at 5 Hz.
        v.vibratoRate = RangedFloat(vr, "rate", 5.0f, 0.0f, 100.0f);
        v.vibratoDepth = RangedFloat(vr, "depth", 0.2f, 0.0f, 24.0f);
        v.vibratoDelay = RangedFloat(vr, "delay", 0.0f, 0.0f, kMaxSeconds);
    }
    if (r.Has("tremolo")) {
        JsonReader tr = r.Object("tremolo");
        CheckMembers(tr, {"rate", "depth"});
        v.tremoloRate = RangedFloat(tr, "rate", 6.0f, 0.0f, 200.0f);
        v.tremoloDepth = RangedFloat(tr, "depth", 0.5f, 0.0f, 1.0f);
    }
    for (const JsonReader& f : r.OptionalObjectArray("filters")) v.filters.push_back(ReadFilter(f));
    for (const JsonReader& f : r.OptionalObjectArray("formants")) v.formants.push_back(ReadFormant(f));
    // The seed fixes the noise sequence, so the same description renders the same noise each time.
    // Voices with equal seeds and settings produce identical noise, not independent noise.
    v.seed = uint32_t(r.Int("seed", 1));
    return v;
}

std::vector<SynthVoice> ReadVoices(const JsonReader& r, bool sound) {
    std::vector<SynthVoice> out;
    for (const JsonReader& v : r.ObjectArray("voices")) out.push_back(ReadVoice(v, sound));
    if (out.empty()) r.Fail("voices", "expected at least one voice");
    return out;
}

// One token of a pattern as written.
struct Token {
    // Hold lengthens the note before it, Start begins new notes, and Rest ends what was sounding.
    enum Kind { Rest, Hold, Start } kind = Rest;
    std::vector<int> notes;
    float velocity = 1.0f;
};

std::vector<Token> ParsePattern(const JsonReader& patterns, const std::string& key) {
    std::string text;
    const Json& node = patterns.Node()[key];
    if (node.is_string()) {
        text = node.get<std::string>();
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            if (!node[i].is_string())
                throw AssetError(patterns.File(), patterns.PathOf(key) + "/" + std::to_string(i),
                                 "expected a string of notes");
            // The added space keeps the last step of one string apart from the first step of the
            // next.
            text += " " + node[i].get<std::string>();
        }
    } else {
        patterns.Fail(key, "expected a string of notes, or a list of such strings");
    }
    std::vector<Token> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        // Bar lines are only for the reader and take no step, so "C4 | D4" is two steps.
        if (tok == "|") continue;
        Token t;
        std::string body = tok;
        if (auto colon = tok.find(':'); colon != std::string::npos) {
            body = tok.substr(0, colon);
            char* end = nullptr;
            std::string vel = tok.substr(colon + 1);
            t.velocity = std::strtof(vel.c_str(), &end);
            // Written as a negated range so that "nan", which strtof accepts, is refused too. The
            // end check refuses trailing characters, as in "0.5x". The step number in the message
            // counts from 0.
            if (vel.empty() || *end != '\0' || !(t.velocity >= 0.0f && t.velocity <= 2.0f))
                patterns.Fail(key, "bad velocity in \"" + tok + "\" at step " + std::to_string(out.size()) +
                                       " (expected 0..2 after the colon)");
        }
        if (body == ".") {
            t.kind = Token::Rest;
        } else if (body == "-") {
            t.kind = Token::Hold;
        } else if (body == "x" || body == "X") {
            t.kind = Token::Start;
            // The note -1 marks a hit without a pitch. RenderSynth plays it as note 60 and does
            // not transpose it.
            t.notes = {-1};
        } else {
            t.kind = Token::Start;
            std::stringstream parts(body);
            std::string n;
            // Notes joined by '+' form a chord on one step: "C4+E4+G4" gives 60, 64 and 67, all
            // with the velocity after the colon.
            while (std::getline(parts, n, '+')) {
                int midi = ParseNoteName(n);
                if (midi < 0)
                    patterns.Fail(key,
                                  "unknown note \"" + n + "\" at step " + std::to_string(out.size()) +
                                      " (notes are like C4, F#3, Bb2; \".\" rest, \"-\" hold, \"x\" hit)");
                t.notes.push_back(midi);
            }
        }
        out.push_back(t);
    }
    // An empty pattern must not get through: RenderSynth takes the step number modulo the track's
    // step count, which would then be zero.
    if (out.empty()) patterns.Fail(key, "a pattern needs at least one step");
    return out;
}

void ReadMusic(const JsonReader& r, SynthDescription& d) {
    d.tempo = RangedFloat(r, "tempo", d.tempo, 30.0f, 300.0f);
    d.stepsPerBeat = r.Int("stepsPerBeat", d.stepsPerBeat);
    if (d.stepsPerBeat < 1 || d.stepsPerBeat > 16) r.Fail("stepsPerBeat", "expected 1 to 16");
    d.swing = RangedFloat(r, "swing", 0.0f, 0.0f, 0.5f);

    // Instruments and patterns are read before the tracks, because the tracks refer to them by
    // name and an unknown name is reported on the spot.
    JsonReader instruments = r.Object("instruments");
    for (auto it = instruments.Node().begin(); it != instruments.Node().end(); ++it) {
        if (it.key() == "comment") continue;
        JsonReader ir = instruments.Object(it.key());
        CheckMembers(ir, {"voices", "gate", "gain"});
        SynthInstrument inst;
        // Passing false lets the voices omit a pitch and forbids "start" and "duration".
        inst.voices = ReadVoices(ir, false);
        inst.gate = RangedFloat(ir, "gate", inst.gate, 0.05f, 1.0f);
        inst.gain = RangedFloat(ir, "gain", inst.gain, 0.0f, 10.0f);
        d.instruments[it.key()] = std::move(inst);
    }

    JsonReader patterns = r.Object("patterns");
    std::map<std::string, std::vector<Token>> parsed;
    for (auto it = patterns.Node().begin(); it != patterns.Node().end(); ++it)
        if (it.key() != "comment") parsed[it.key()] = ParsePattern(patterns, it.key());

    std::vector<JsonReader> tracks = r.ObjectArray("tracks");
    if (tracks.empty()) r.Fail("tracks", "expected at least one track");
    for (const JsonReader& tr : tracks) {
        CheckMembers(tr, {"name", "instrument", "gain", "pan", "transpose", "sequence"});
        SynthTrack t;
        t.name = tr.String("name", "");
        t.instrument = tr.String("instrument");
        if (!d.instruments.count(t.instrument))
            tr.Fail("instrument", "no instrument \"" + t.instrument + "\"");
        t.gain = RangedFloat(tr, "gain", 1.0f, 0.0f, 10.0f);
        t.pan = RangedFloat(tr, "pan", 0.0f, -1.0f, 1.0f);
        t.transpose = tr.Int("transpose", 0);
        if (std::abs(t.transpose) > 48) tr.Fail("transpose", "expected -48 to 48 semitones");
        const Json& seq = tr.Array("sequence");
        if (seq.empty()) tr.Fail("sequence", "expected at least one pattern name");
        std::vector<Token> all;
        for (size_t i = 0; i < seq.size(); ++i) {
            std::string where = tr.PathOf("sequence") + "/" + std::to_string(i);
            if (!seq[i].is_string()) throw AssetError(tr.File(), where, "expected a pattern name");
            auto p = parsed.find(seq[i].get<std::string>());
            if (p == parsed.end())
                throw AssetError(tr.File(), where, "no pattern \"" + seq[i].get<std::string>() + "\"");
            // The patterns are joined before note lengths are measured, so a hold at the start of
            // one pattern continues a note from the pattern before it.
            all.insert(all.end(), p->second.begin(), p->second.end());
        }
        // A note lasts until the next note or rest; holds at the very start are rests.
        t.steps.resize(all.size());
        // Only the step where a note starts carries data. For "C4 - - D4" step 0 gets length 3 and
        // step 3 gets length 1, while steps 1 and 2 stay silent markers. Holds after a rest are
        // skipped, because no start reaches them.
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].kind != Token::Start) continue;
            SynthStep& s = t.steps[i];
            s.starts = true;
            s.notes = all[i].notes;
            s.velocity = all[i].velocity;
            size_t j = i + 1;
            while (j < all.size() && all[j].kind == Token::Hold) ++j;
            s.length = int(j - i);
        }
        // The longest track sets the length of the song; RenderSynth repeats the shorter ones to
        // fill it.
        d.songSteps = std::max(d.songSteps, int(t.steps.size()));
        d.tracks.push_back(std::move(t));
    }
    // Length() depends on music and songSteps, so this check works only after the tracks are read
    // and with d.music already set by ParseSynthDescription.
    if (d.Length() > kMaxSeconds)
        r.Fail("tracks", "the song is longer than " + std::to_string(int(kMaxSeconds)) + " s");
}

// ---------------------------------------------------------------- rendering

float EnvelopeLevelHeld(const SynthEnvelope& e, float t) {
    // An attack of at least half a millisecond avoids a click at the start, and also keeps the
    // division below from dividing by zero.
    float a = std::max(e.attack, 0.0005f);
    if (t < a) return t / a;
    t -= a;
    if (e.decay <= 0.0f || t >= e.decay) return e.sustain;
    float x = 1.0f - t / e.decay;
    // The fall is quadratic, fast at first and then flattening. With sustain 0.5 and decay 0.2 s,
    // halfway through the decay x is 0.5 and the level is 0.5 + 0.5 * 0.25 = 0.625.
    return e.sustain + (1.0f - e.sustain) * x * x;
}

float EnvelopeLevel(const SynthEnvelope& e, float t, float held) {
    if (t <= held) return EnvelopeLevelHeld(e, t);
    // RenderVoice uses the same 2 ms minimum to work out how many samples to render; if the two
    // differed, the tail would be cut off or padded with silence.
    float r = std::max(e.release, 0.002f);
    float x = (t - held) / r;
    if (x >= 1.0f) return 0.0f;
    float y = 1.0f - x;
    // The release starts from the level reached at the end of the held time, even in mid-attack.
    // Released at level 0.5, a note is at 0.125 halfway through its release.
    return EnvelopeLevelHeld(e, held) * y * y;
}

float PitchAt(const std::vector<SynthPitchPoint>& pts, float t) {
    if (pts.empty()) return 0.0f;
    // Before the first point and after the last the pitch stays constant, so a single point acts
    // as a fixed transposition.
    if (t <= pts.front().time) return pts.front().semitones;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (t <= pts[i].time) {
            float span = pts[i].time - pts[i - 1].time;
            float x = span > 0.0f ? (t - pts[i - 1].time) / span : 1.0f;
            return pts[i - 1].semitones + (pts[i].semitones - pts[i - 1].semitones) * x;
        }
    }
    return pts.back().semitones;
}

// Smooths the corner of a hard edge in a naive waveform (band-limits saw and pulse waves enough that
// their high notes do not whistle with aliases).
float PolyBlep(float t, float dt) {
    // Here t is the phase since the edge and dt the phase step per sample. The correction runs
    // from 0 up to 1 just before the edge and from -1 back to 0 just after it. Callers add it for
    // a rising edge of height 2 and subtract it for a falling one.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Topology-preserving state-variable band pass, normalised to unit gain at its centre.
struct BandPass {
    // The filter's memory between samples. Each filter or formant of a voice needs its own
    // instance, kept for the whole voice.
    float ic1 = 0.0f, ic2 = 0.0f;
    // Here g is tan(pi * centre / sample rate) and k is 1 / q. The v1 output peaks at 1 / k, so
    // multiplying by k makes the gain at the centre 1 whatever the q.
    float Process(float x, float g, float k) {
        float a1 = 1.0f / (1.0f + g * (g + k));
        float a2 = g * a1;
        float a3 = g * a2;
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return k * v1;
    }
};

float SweptFrequency(float from, float to, float t, float held) {
    // A negative end means no sweep, and a held time of zero leaves no span to sweep over.
    if (to < 0.0f || held <= 0.0f) return from;
    float x = std::clamp(t / held, 0.0f, 1.0f);
    // The sweep is geometric, so equal times cover equal musical intervals: from 200 to 800 Hz the
    // halfway point is 400, not 500. Through the release it stays at the end value.
    return from * std::pow(to / from, x);
}

// The mix that voices are added to. The buffer is interleaved and held by reference, so it must
// outlive the Target. With wrap set, sound past the end continues at the start, which is how a
// loop keeps its tails.
struct Target {
    std::vector<float>& buf;
    int channels;
    int64_t frames;
    bool wrap;
};

// Adds one voice to the mix without clearing what is there, so voices may overlap freely. The
// pitch comes from baseFreq; v.freq is consulted only to choose the kind of noise.
void RenderVoice(const SynthVoice& v, float baseFreq, double startSec, float held, float gain, float pan,
                 int sampleRate, const Target& out) {
    const float sr = float(sampleRate);
    // Frequencies stay below 0.45 of the sample rate. This keeps tan() below its pole at half the
    // rate, and keeps the two ranges PolyBlep corrects from overlapping.
    const float nyquistCap = 0.45f * sr;
    const int64_t total = int64_t(std::ceil(double(held + std::max(v.envelope.release, 0.002f)) * sr));
    const int64_t startIdx = int64_t(std::llround(startSec * sr));
    // Constant-power panning: -1 to 1 becomes an angle from 0 to a quarter turn. The factor
    // sqrt(2) makes both gains 1 in the centre; fully left gives 1.414 and 0. Mono ignores the
    // pan.
    const float panAngle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    const float gl = out.channels == 2 ? std::cos(panAngle) * std::numbers::sqrt2_v<float> : 1.0f;
    const float gr = out.channels == 2 ? std::sin(panAngle) * std::numbers::sqrt2_v<float> : 1.0f;

    std::vector<float> lp(v.filters.size(), 0.0f);
    std::vector<BandPass> bp(v.filters.size());
    std::vector<BandPass> formants(v.formants.size());
    uint32_t rng = v.seed * 2654435761u + 0x9E3779B9u;
    // A xorshift generator started at zero would return zero for good.
    if (rng == 0) rng = 1;
    auto nextNoise = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        // Maps the 32-bit number to the range -1 to 1.
        return float(rng) / 2147483648.0f - 1.0f;
    };
    float noiseA = nextNoise(), noiseB = nextNoise();
    double phase = 0.0;
    // Pitch and filter coefficients move at a control rate: smooth enough for sweeps and vibrato, and
    // it keeps the transcendental functions out of the per-sample work.
    constexpr int64_t kControl = 16;
    float dt = 0.0f;
    std::vector<float> coef(v.filters.size(), 0.0f), fmCoef(v.formants.size(), 0.0f);

    for (int64_t i = 0; i < total; ++i) {
        const float t = float(i) / sr;
        const float env = EnvelopeLevel(v.envelope, t, held);
        if (i % kControl == 0) {
            // Pitch offsets are summed in semitones and turned into a ratio once, below; detune is
            // in hundredths of a semitone.
            float semis = PitchAt(v.pitch, t) + v.detune / 100.0f;
            if (v.vibratoDepth > 0.0f && t > v.vibratoDelay) {
                float vt = t - v.vibratoDelay;
                // The vibrato fades in over 0.15 s after its delay, so the pitch does not start to
                // wobble abruptly.
                semis += v.vibratoDepth * std::min(1.0f, vt / 0.15f) * std::sin(kTwoPi * v.vibratoRate * vt);
            }
            // The phase step per sample. At 440 Hz with an offset of 12 semitones and a rate of
            // 44100 it is 880 / 44100, about 0.02 of a cycle.
            dt = std::min(baseFreq * std::exp2(semis / 12.0f), nyquistCap) / sr;
            for (size_t k = 0; k < v.filters.size(); ++k) {
                const SynthFilter& flt = v.filters[k];
                float fc = std::clamp(SweptFrequency(flt.cutoff, flt.cutoffEnd, t, held), 10.0f, nyquistCap);
                // The two kinds of filter need different coefficients: the band pass takes the
                // tangent, the one-pole filters a smoothing factor. A cutoff of 1000 Hz at 44100
                // gives a factor of about 0.133.
                coef[k] = flt.type == SynthFilterType::BandPass
                              ? std::tan(std::numbers::pi_v<float> * fc / sr)
                              : 1.0f - std::exp(-kTwoPi * fc / sr);
            }
            for (size_t k = 0; k < v.formants.size(); ++k) {
                const SynthFormant& fm = v.formants[k];
                float fc = std::clamp(SweptFrequency(fm.freq, fm.freqEnd, t, held), 20.0f, nyquistCap);
                fmCoef[k] = std::tan(std::numbers::pi_v<float> * fc / sr);
            }
        }
        const float p = float(phase);
        float s = 0.0f;
        switch (v.wave) {
            case SynthWave::Sine:
                s = std::sin(kTwoPi * p);
                break;
            case SynthWave::Saw:
                // The saw drops from 1 to -1 where the phase wraps, a falling edge, so the
                // correction is subtracted.
                s = 2.0f * p - 1.0f - PolyBlep(p, dt);
                break;
            case SynthWave::Square: {
                const float pw = v.pulseWidth;
                s = p < pw ? 1.0f : -1.0f;
                s += PolyBlep(p, dt);
                // The phase measured from the falling edge at pw, wrapped into 0 to 1 so PolyBlep
                // can treat that edge like the one at 0.
                float q = p + 1.0f - pw;
                q -= std::floor(q);
                s -= PolyBlep(q, dt);
                // The mean of the pulse is 2 * pw - 1. With a width of 0.25 that is -0.5, so the
                // wave runs between 1.5 and -0.5 after the shift.
                s -= 2.0f * pw - 1.0f;  // a narrow pulse is not centred on 0
                break;
            }
            case SynthWave::Triangle:
                s = 1.0f - 4.0f * std::fabs(p - 0.5f);
                break;
            case SynthWave::Noise:
                if (v.freq > 0.0f) {  // noise held at a rate: grainy, pitched rumble
                    // Slides from one random value to the next over one cycle; the wrap below
                    // moves on to the next pair.
                    s = noiseA + (noiseB - noiseA) * p;
                } else {
                    s = nextNoise();
                }
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (v.wave == SynthWave::Noise) {
                noiseA = noiseB;
                noiseB = nextNoise();
            }
        }
        // Tremolo only lowers the level: the factor swings between 1 and 1 - depth, starting at 1.
        if (v.tremoloDepth > 0.0f)
            s *= 1.0f - v.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * v.tremoloRate * t));
        // Filters run in series, each fed by the one before, so their order in the description
        // matters. The high pass is the input minus its low-passed copy, and q affects only the
        // band pass.
        for (size_t k = 0; k < v.filters.size(); ++k) {
            const SynthFilter& flt = v.filters[k];
            if (flt.type == SynthFilterType::BandPass) {
                s = bp[k].Process(s, coef[k], 1.0f / flt.q);
            } else {
                lp[k] += coef[k] * (s - lp[k]);
                s = flt.type == SynthFilterType::LowPass ? lp[k] : s - lp[k];
            }
        }
        // Formants run in parallel on the filtered signal and their weighted sum replaces it, so
        // frequencies away from the formants are weakened.
        if (!formants.empty()) {
            float sum = 0.0f;
            for (size_t k = 0; k < formants.size(); ++k)
                sum += v.formants[k].gain * formants[k].Process(s, fmCoef[k], 1.0f / v.formants[k].q);
            s = sum;
        }
        const float y = s * env * gain;
        int64_t idx = startIdx + i;
        if (out.wrap) {
            // In a loop of 1000 frames a voice starting at 900 puts its sample 150 at frame 50. A
            // voice longer than the loop goes round again and adds to itself.
            idx %= out.frames;
        } else if (idx >= out.frames) {
            break;
        }
        float* frame = &out.buf[size_t(idx) * size_t(out.channels)];
        if (out.channels == 2) {
            frame[0] += y * gl;
            frame[1] += y * gr;
        } else {
            frame[0] += y;
        }
    }
}

// Removes any DC offset with a 10 Hz high pass. Loops run it round twice so the state at the seam is
// the one the signal really has there.
void BlockDc(std::vector<float>& buf, int channels, int sampleRate, bool loop) {
    const size_t frames = buf.size() / size_t(channels);
    if (frames == 0) return;
    // The feedback factor of the high pass, about 0.9986 at 44100. The closer to 1, the lower the
    // cutoff and the longer the filter takes to settle.
    const float r = 1.0f - kTwoPi * 10.0f / float(sampleRate);
    for (int c = 0; c < channels; ++c) {
        float x1 = 0.0f, y1 = 0.0f;
        if (loop) {
            // The frame before the first one in a loop is the last. This pass only reads the
            // buffer, to bring y1 to its state at the seam; the pass below then writes.
            x1 = buf[(frames - 1) * size_t(channels) + size_t(c)];
            for (size_t i = 0; i < frames; ++i) {
                float x = buf[i * size_t(channels) + size_t(c)];
                y1 = x - x1 + r * y1;
                x1 = x;
            }
        }
        for (size_t i = 0; i < frames; ++i) {
            float& x = buf[i * size_t(channels) + size_t(c)];
            float y = x - x1 + r * y1;
            // The unfiltered input must be saved before x, a reference into the buffer, is
            // overwritten with the output.
            x1 = x;
            y1 = y;
            x = y;
        }
    }
}

// Look-ahead peak limiter: the gain needed at each frame is spread, as a minimum, over ±W frames and
// then averaged over ±W, so the gain ramps down before a peak and is never above what the peak needs.
float Limit(std::vector<float>& buf, int channels, int sampleRate, bool loop) {
    const int64_t n = int64_t(buf.size() / size_t(channels));
    if (n == 0) return 0.0f;
    std::vector<float> need(size_t(n), 1.0f);
    float peak = 0.0f;
    for (int64_t i = 0; i < n; ++i) {
        float m = 0.0f;
        for (int c = 0; c < channels; ++c) m = std::max(m, std::fabs(buf[size_t(i * channels + c)]));
        peak = std::max(peak, m);
        // One gain serves all channels of a frame, taken from the loudest, so limiting does not
        // shift the stereo image. A peak of 1.9 needs a gain of 0.5.
        if (m > kLimit) need[size_t(i)] = kLimit / m;
    }
    if (peak <= kLimit) return peak;
    const int64_t w = std::max<int64_t>(1, sampleRate / 400);  // 2.5 ms
    auto needAt = [&](int64_t i) {
        // The index can go as low as -2w, and % keeps the sign in C++, hence the added n. With n =
        // 1000, index -220 reads frame 780. Without a loop, frames outside the sound need no
        // reduction.
        if (loop) return need[size_t(((i % n) + n) % n)];
        return (i < 0 || i >= n) ? 1.0f : need[size_t(i)];
    };
    // h[i] = min over need[i-w .. i+w], for i in [-w, n+w).
    const int64_t lo = -w, hi = n + w;
    std::vector<float> h(size_t(hi - lo));
    // Holds indices whose needed gains rise from front to back, so the front is the minimum of the
    // window. Each index enters and leaves once, which keeps the cost linear however wide the
    // window is.
    std::deque<int64_t> q;
    int64_t next = lo - w;
    for (int64_t i = lo; i < hi; ++i) {
        while (next <= i + w) {
            while (!q.empty() && needAt(q.back()) >= needAt(next)) q.pop_back();
            q.push_back(next++);
        }
        while (q.front() < i - w) q.pop_front();
        h[size_t(i - lo)] = needAt(q.front());
    }
    // Running sums give each average by one subtraction. They are doubles because small
    // differences between long sums would lose accuracy as floats.
    std::vector<double> prefix(h.size() + 1, 0.0);
    for (size_t i = 0; i < h.size(); ++i) prefix[i + 1] = prefix[i] + h[i];
    for (int64_t i = 0; i < n; ++i) {
        // The window covers 2w + 1 entries of h, each already the minimum over a range that
        // includes frame i, so their average cannot exceed need[i]. At w = 110 the gain starts to
        // fall 220 frames before a peak and reaches the needed value at it.
        size_t a = size_t(i - w - lo), b = size_t(i + w - lo) + 1;
        float g = float((prefix[b] - prefix[a]) / double(b - a));
        // Guards against rounding in the average lifting the gain slightly above the need.
        g = std::min(g, need[size_t(i)]);
        for (int c = 0; c < channels; ++c) buf[size_t(i * channels + c)] *= g;
    }
    return peak;
}

}  // namespace

// ---------------------------------------------------------------- public

int ParseNoteName(const std::string& name) {
    // Returns the MIDI number, or -1 if the name is malformed or out of range. The letter may be
    // in either case, but a flat must be a lower-case 'b'.
    if (name.size() < 2) return -1;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = base[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= name.size()) return -1;
    bool neg = false;
    if (name[i] == '-') {
        neg = true;
        ++i;
    }
    // The octave is exactly one digit and must end the name, so "C10" and "C4x" are refused.
    if (i >= name.size() || i + 1 < name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return -1;
    int octave = (name[i] - '0') * (neg ? -1 : 1);
    // C4 gives (4 + 1) * 12 + 0 = 60 and Bb2 gives 36 + 10 = 46. An accidental may cross the
    // octave: Cb4 is 59. The lowest name accepted is C-1, note 0.
    int midi = (octave + 1) * 12 + pc;
    return (midi < 0 || midi > 127) ? -1 : midi;
}

float NoteFrequency(int midi) {
    // Equal temperament around note 69 at 440 Hz; note 60 gives about 261.6 Hz.
    return 440.0f * std::exp2(float(midi - 69) / 12.0f);
}

double SynthDescription::Length() const {
    // Release tails past the last step do not lengthen the music; they wrap round in a loop and
    // are cut otherwise.
    if (music) return double(songSteps) * StepSeconds();
    if (length > 0.0f) return length;
    double end = 0.0;
    for (const SynthVoice& v : voices) end = std::max(end, double(v.start) + v.Span(v.duration));
    // The extra 5 ms matches the closing fade in RenderSynth, so the fade does not eat into the
    // last voice.
    return end + 0.005;
}

SynthDescription ParseSynthDescription(const Json& json, const std::string& file) {
    if (!json.is_object()) throw AssetError(file, "", "expected a JSON object describing a sound");
    JsonReader r(json, file);
    SynthDescription d;
    d.file = file;
    d.name = r.String("name", "");
    // The kind is read before the member check, because it decides which members are allowed.
    d.music = ReadEnum(r, "kind", {"sound", "music"}, 0) == 1;
    if (d.music)
        CheckMembers(r, {"name", "kind", "sampleRate", "channels", "gain", "loop", "tempo", "stepsPerBeat",
                         "swing", "instruments", "patterns", "tracks"});
    else
        CheckMembers(r, {"name", "kind", "sampleRate", "channels", "gain", "loop", "length", "voices"});
    d.sampleRate = r.Int("sampleRate", d.sampleRate);
    if (d.sampleRate != 44100 && d.sampleRate != 22050) r.Fail("sampleRate", "expected 44100 or 22050");
    d.channels = r.Int("channels", d.channels);
    if (d.channels != 1 && d.channels != 2) r.Fail("channels", "expected 1 (mono) or 2 (stereo)");
    d.gain = RangedFloat(r, "gain", d.gain, 0.0f, 10.0f);
    // Music loops unless told otherwise; a plain sound does not.
    d.loop = r.Bool("loop", d.music);
    if (d.music) {
        ReadMusic(r, d);
    } else {
        if (r.Has("length")) d.length = RangedFloat(r, "length", 0.0f, 0.01f, kMaxSeconds);
        // The length is the point where a loop wraps. It cannot be derived from the voices, whose
        // tails are meant to run past it.
        if (d.loop && d.length <= 0.0f) r.Fail("length", "a looping sound needs its \"length\"");
        d.voices = ReadVoices(r, true);
        if (d.Length() > kMaxSeconds) r.Fail("voices", "the sound is longer than 120 s");
    }
    return d;
}

SynthDescription LoadSynthDescription(const AssetRoot& assets, const std::string& relPath) {
    std::string file = assets.Resolve(relPath).string();
    return ParseSynthDescription(LoadJsonFile(assets.Resolve(relPath)), file);
}

// Cancelling returns a default RenderedSound. The flag is tested before each note start or voice,
// not inside one, so a long voice is finished first. Relaxed order is enough, since the flag only
// asks for a stop and carries no other data.
RenderedSound RenderSynth(const SynthDescription& d, const std::atomic<bool>* cancel) {
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    RenderedSound out;
    out.sampleRate = d.sampleRate;
    out.channels = d.channels;
    out.loop = d.loop;
    // At least one frame is rendered even for a length that rounds to zero, so the passes below
    // have a frame to work on.
    const int64_t frames = std::max<int64_t>(1, int64_t(std::llround(d.Length() * d.sampleRate)));
    std::vector<float> buf(size_t(frames) * size_t(d.channels), 0.0f);
    Target target{buf, d.channels, frames, d.loop};

    if (d.music) {
        const double step = d.StepSeconds();
        for (const SynthTrack& t : d.tracks) {
            const SynthInstrument& inst = d.instruments.at(t.instrument);
            const int n = int(t.steps.size());
            for (int s = 0; s < d.songSteps; ++s) {
                // A shorter track repeats until the song ends: 16 steps in a song of 40 play two
                // and a half times. The parser leaves no track without steps, so n is not zero.
                const SynthStep& st = t.steps[size_t(s % n)];
                if (!st.starts) continue;
                if (cancelled()) return {};
                // Swing delays the odd steps. With steps of 0.125 s and a swing of 0.5, step 1
                // sounds at 0.1875 s instead of 0.125.
                double at = s * step + ((s % 2) ? d.swing * step : 0.0);
                // In a loop a note may be held across the seam. Otherwise it is shortened to the
                // end of the song: a note of length 4 on step 14 of 16 is held for 2.
                int len = d.loop ? st.length : std::min(st.length, d.songSteps - s);
                float held = float(len * step) * inst.gate;
                for (int note : st.notes) {
                    for (const SynthVoice& v : inst.voices) {
                        // A voice with its own freq keeps that pitch and ignores the note, the
                        // transposition and the ratio, which suits drums.
                        float f = v.freq > 0.0f ? v.freq
                                                : NoteFrequency(note < 0 ? 60 : note + t.transpose) * v.ratio;
                        RenderVoice(v, f, at, held, v.gain * inst.gain * t.gain * st.velocity, v.pan + t.pan,
                                    d.sampleRate, target);
                    }
                }
            }
        }
    } else {
        for (const SynthVoice& v : d.voices) {
            if (cancelled()) return {};
            // For a parsed sound the 440 is reached only by noise without a pitch. It still
            // matters: each wrap of the phase draws one more random number, so another value would
            // give different noise.
            RenderVoice(v, v.freq > 0.0f ? v.freq : 440.0f, v.start, v.duration, v.gain, v.pan, d.sampleRate,
                        target);
        }
    }
    if (cancelled()) return {};

    for (float& x : buf) x *= d.gain;
    // DC removal shifts the peaks, so it must run before the limiter, which has to see the final
    // levels.
    BlockDc(buf, d.channels, d.sampleRate, d.loop);
    out.peakBeforeLimiter = Limit(buf, d.channels, d.sampleRate, d.loop);
    if (!d.loop) {
        // A sound cut short by its "length" still ends without a click.
        const int64_t fade = std::min<int64_t>(frames, d.sampleRate / 200);
        for (int64_t i = 0; i < fade; ++i) {
            // Counted back from the end: the last frame gets gain 0 and the gain rises linearly
            // over 5 ms before it. A loop skips this, since a fade would leave a gap at the seam.
            float g = float(i) / float(fade);
            for (int c = 0; c < d.channels; ++c) buf[size_t((frames - 1 - i) * d.channels + c)] *= g;
        }
    }
    out.samples.resize(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        out.samples[i] = int16_t(std::lround(std::clamp(buf[i], -kLimit, kLimit) * 32767.0f));
    return out;
}

SoundStats AnalyseSound(const RenderedSound& s) {
    SoundStats st;
    st.length = s.Length();
    const size_t frames = s.Frames();
    // Returning here avoids dividing by zero samples and reading a first and last frame that do
    // not exist.
    if (frames == 0) return st;
    double sum = 0.0, sq = 0.0;
    for (int16_t v : s.samples) {
        float x = float(v) / 32767.0f;
        st.peak = std::max(st.peak, std::fabs(x));
        sum += x;
        sq += double(x) * x;
    }
    // DC and loudness are averaged over both channels together, while the steps below compare
    // samples of the same channel only.
    st.dc = float(sum / double(s.samples.size()));
    st.rms = float(std::sqrt(sq / double(s.samples.size())));
    const size_t ch = size_t(s.channels);
    for (size_t c = 0; c < ch; ++c) {
        for (size_t i = 1; i < frames; ++i)
            st.maxStep = std::max(
                st.maxStep, std::fabs(float(s.samples[i * ch + c] - s.samples[(i - 1) * ch + c])) / 32767.0f);
        // The jump from the last frame back to the first, which a loop makes each time round. A
        // value well above maxStep suggests an audible click at the seam.
        st.seamStep = std::max(st.seamStep,
                               std::fabs(float(s.samples[c] - s.samples[(frames - 1) * ch + c])) / 32767.0f);
    }
    return st;
}

std::vector<uint8_t> EncodeWav(const RenderedSound& s) {
    const uint32_t dataBytes = uint32_t(s.samples.size() * 2);
    // The 44 bytes are the exact size of the header fields written below. The helpers write by
    // index without a check, so adding a field means enlarging this number.
    std::vector<uint8_t> out(44 + size_t(dataBytes));
    size_t at = 0;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out[at++] = uint8_t(v);
        out[at++] = uint8_t(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(t[i]);
    };
    tag("RIFF");
    // This size leaves out the first 8 bytes, the tag and the size itself. For 100 stereo frames
    // the data is 400 bytes, this field 436 and the whole file 444.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(uint16_t(s.channels));
    u32(uint32_t(s.sampleRate));
    // Bytes per second, followed by bytes per frame: 44100 Hz stereo gives 176400 and 4.
    u32(uint32_t(s.sampleRate * s.channels * 2));
    u16(uint16_t(s.channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t v : s.samples) u16(uint16_t(v));  // little-endian whatever the machine
    return out;
}

}  // namespace engine
