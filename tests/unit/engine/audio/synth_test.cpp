/*
 * Checks the synthesiser by parsing short JSON descriptions, rendering them and measuring the
 * samples, so no reference audio is stored. Level, length, DC offset and the step across a loop's
 * seam are held against bounds worked out from the description. Bad descriptions must throw an
 * AssetError carrying the file name and the JSON path of the mistake. The last test takes the
 * authored descriptions through loading, and the short ones through rendering and measuring too.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/unit/engine/audio/AudioTestSupport.h"

using namespace engine;

namespace {

SynthDescription Parse(const std::string& text) {
    return ParseSynthDescription(Json::parse(text), "test.json");
}

// RMS of the first channel between two times.
float Rms(const RenderedSound& s, double from, double to) {
    // Times are cut down to whole frames and only the end is clamped to the sound, so a window
    // starting past the end has b <= a: the loop does nothing and the result is 0.
    size_t a = size_t(from * s.sampleRate), b = std::min(s.Frames(), size_t(to * s.sampleRate));
    double sq = 0.0;
    for (size_t i = a; i < b; ++i) {
        // Samples are interleaved, so stepping by the channel count stays on the first channel;
        // full scale becomes 1.0.
        double x = s.samples[i * size_t(s.channels)] / 32767.0;
        sq += x * x;
    }
    // The comparison also keeps the unsigned b - a from wrapping.
    return b > a ? float(std::sqrt(sq / double(b - a))) : 0.0f;
}

}  // namespace

TEST(Synth, SoundLengthFollowsItsVoicesAndIsBoundedAndAudible) {
    auto d = Parse(R"({"voices":[
        {"wave":"saw","freq":220,"duration":0.3,"envelope":{"attack":0.01,"decay":0.1,"sustain":0.5,"release":0.2}},
        {"wave":"noise","start":0.4,"duration":0.1,"envelope":{"release":0.1}}]})");
    // The noise voice ends last: 0.4 + 0.1 held + 0.1 release, plus the short tail.
    EXPECT_NEAR(d.Length(), 0.605, 1e-6);
    RenderedSound s = RenderSynth(d);
    EXPECT_EQ(s.Frames(), size_t(std::lround(0.605 * 44100)));
    SoundStats st = AnalyseSound(s);
    EXPECT_GT(st.rms, 0.05f);
    // The slack over the 0.95 ceiling is about three 16-bit steps of 1/32767, room for rounding.
    EXPECT_LE(st.peak, 0.95f + 1e-4f);
    EXPECT_LT(std::fabs(st.dc), 0.005f);
    EXPECT_EQ(s.samples.back(), 0);  // ends without a click
}

TEST(Synth, EnvelopeShapesTheAmplitude) {
    // Attack 0.1 s up to full level, decay 0.1 s to half, held to 0.4 s, released over 0.2 s.
    auto d = Parse(R"({"length":0.8,"voices":[{"wave":"sine","freq":1000,"duration":0.4,"gain":0.8,
        "envelope":{"attack":0.1,"decay":0.1,"sustain":0.5,"release":0.2}}]})");
    RenderedSound s = RenderSynth(d);
    // The 10 ms around the end of the attack are the reference. Dividing by them cancels the
    // voice's gain and the sine's own RMS factor, which leaves the envelope.
    const float full = Rms(s, 0.095, 0.105);
    struct Window {
        double from, to;
        float lo, hi;  // as a part of the full level
    };
    // In turn: the start of the attack, half way up it, the sustain at 0.5, the middle of the
    // release and the silence after it. The release runs from 0.4 to 0.6 s, so a straight fall
    // would give 0.25 at 0.5 s; the wide bounds admit a curved one too.
    for (Window w :
         {Window{0.0, 0.01, 0.0f, 0.1f}, Window{0.045, 0.055, 0.4f, 0.6f}, Window{0.3, 0.4, 0.45f, 0.55f},
          Window{0.49, 0.51, 0.1f, 0.35f}, Window{0.62, 0.8, 0.0f, 0.001f}}) {
        float r = Rms(s, w.from, w.to) / full;
        EXPECT_GE(r, w.lo) << w.from;
        EXPECT_LE(r, w.hi) << w.from;
    }
}

TEST(Synth, MusicLengthIsTheStepGridAndLoopsWrapAroundSmoothly) {
    // 120 bpm, 4 steps a beat: a 16-step bar is 2 s. The last note rings past the end and wraps.
    auto d = Parse(R"({"kind":"music","tempo":120,"channels":2,
        "instruments":{"lead":{"voices":[{"wave":"triangle","envelope":{"release":0.3}}]},
                       "kick":{"voices":[{"wave":"sine","freq":120,"envelope":{"decay":0.2,"sustain":0}}]}},
        "patterns":{"a":"C4 - - - E4 - - - G4 - - - C5 - - -","k":["x . . . . . . .", "x . . . x . . ."]},
        "tracks":[{"instrument":"lead","sequence":["a"]},{"instrument":"kick","sequence":["k"],"pan":-0.5}]})");
    // 16 steps at 4 a beat are 4 beats of 0.5 s. The kick's two strings of 8 steps join into one
    // pattern of the same 16.
    EXPECT_NEAR(d.Length(), 2.0, 1e-9);
    RenderedSound s = RenderSynth(d);
    // The description sets no loop member; being music is enough.
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.channels, 2);
    // A frame holds both channels, so 2 s are 88200 frames, and the lead's 0.3 s release must not
    // add to them.
    EXPECT_EQ(s.Frames(), size_t(88200));
    SoundStats st = AnalyseSound(s);
    EXPECT_GT(st.rms, 0.05f);
    EXPECT_LE(st.peak, 0.95f + 1e-4f);
    // The step across the seam is no bigger than steps inside the signal.
    EXPECT_LE(st.seamStep, st.maxStep);
}

TEST(Synth, LimiterKeepsPeaksBelowTheCeiling) {
    auto d = Parse(R"({"gain":6,"voices":[{"wave":"square","freq":110,"duration":0.5}]})");
    RenderedSound s = RenderSynth(d);
    // Shows that the limiter had work to do; without this the ceiling check below could pass on a
    // quiet sound.
    EXPECT_GT(s.peakBeforeLimiter, 3.0f);
    EXPECT_LE(AnalyseSound(s).peak, 0.95f + 1e-4f);
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* name;
        int midi;
    };
    // C-1 is note 0, so 0 is a valid answer and -1 marks a name that cannot be read: an unknown
    // letter, no octave, or an octave out of range.
    for (Case c : {Case{"A4", 69}, Case{"C4", 60}, Case{"F#3", 54}, Case{"Bb2", 46}, Case{"C-1", 0},
                   Case{"H4", -1}, Case{"C", -1}, Case{"C44", -1}, Case{"", -1}})
        EXPECT_EQ(ParseNoteName(c.name), c.midi) << c.name;
    // Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
    EXPECT_NEAR(NoteFrequency(81), 880.0f, 1e-3f);
}

TEST(Synth, DescriptionErrorsNameTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* path;
        const char* problem;
    };
    // Each entry holds one mistake, and the path must point at the very element: the second pitch
    // point goes back from 0.2 to 0.1 s, hence /pitch/1. Steps count from 0 as well, so H9 is at
    // step 1.
    const Case cases[] = {
        {R"({"voices":[{"wave":"sqare","freq":1}]})", "/voices/0/wave", "sqare"},
        {R"({"voices":[{"freq":440,"envelope":{"attck":0.1}}]})", "/voices/0/envelope/attck",
         "unknown member"},
        {R"({"voices":[{"wave":"saw"}]})", "/voices/0/freq", "needs"},
        {R"({"voices":[{"freq":440,"pitch":[[0.2,1],[0.1,2]]}]})", "/voices/0/pitch/1", "backwards"},
        {R"({"voices":[{"freq":440,"filters":[{"type":"lowpass","cutoff":-5}]}]})",
         "/voices/0/filters/0/cutoff", "number"},
        {R"({"loop":true,"voices":[{"freq":440}]})", "/length", "looping"},
        {R"({"voices":[]})", "/voices", "at least one"},
        {R"({"sampleRate":48000,"voices":[{"freq":440}]})", "/sampleRate", "44100"},
        {R"({"kind":"music","instruments":{"a":{"voices":[{}]}},"patterns":{"p":"C4 H9"},
             "tracks":[{"instrument":"a","sequence":["p"]}]})",
         "/patterns/p", "unknown note \"H9\" at step 1"},
        {R"({"kind":"music","instruments":{"a":{"voices":[{}]}},"patterns":{"p":"C4"},
             "tracks":[{"instrument":"b","sequence":["p"]}]})",
         "/tracks/0/instrument", "no instrument"},
        {R"({"kind":"music","instruments":{"a":{"voices":[{}]}},"patterns":{"p":"C4"},
             "tracks":[{"instrument":"a","sequence":["p","q"]}]})",
         "/tracks/0/sequence/1", "no pattern"},
        {R"({"kind":"music","instruments":{"a":{"voices":[{"start":1}]}},"patterns":{"p":"C4"},
             "tracks":[{"instrument":"a","sequence":["p"]}]})",
         "/instruments/a/voices/0/start", "notes"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.json);
            // Adds a failure without leaving the loop, so the remaining cases are still tried.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.File(), "test.json");
            EXPECT_EQ(e.JsonPath(), c.path) << c.json;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, LoadingNamesTheFileItReads) {
    audio_test::TempAssets assets;
    assets.Write("audio/bad.json", R"({"voices":[{"freq":440,"gain":"loud"}]})");
    try {
        LoadSynthDescription(AssetRoot(assets.Root()), "audio/bad.json");
        ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(e.File().find("audio/bad.json"), std::string::npos);
        EXPECT_EQ(e.JsonPath(), "/voices/0/gain");
    }
    // A missing file throws the same type as a bad description, so one handler covers both.
    EXPECT_THROW(LoadSynthDescription(AssetRoot(assets.Root()), "audio/missing.json"), AssetError);
}

TEST(Synth, WavImageHasTheHeaderAndTheSamples) {
    RenderedSound s;
    s.sampleRate = 22050;
    s.channels = 2;
    s.samples = {1, -1, 300, -300};
    std::vector<uint8_t> wav = EncodeWav(s);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 2);                       // channels
    // Little-endian: 22050 is 0x5622, stored as 0x22, 0x56.
    EXPECT_EQ(wav[24] | (wav[25] << 8), 22050);  // rate
    // Byte 6 of the data is the fourth sample; the cast turns 0xFED4 back into -300.
    EXPECT_EQ(int16_t(wav[44 + 6] | (wav[44 + 7] << 8)), -300);
}

// Every authored sound parses; the short ones are rendered and kept within the level rules (the long
// music loops are checked with tools/pellorin_sounds, rendering them here would slow the test run).
TEST(Synth, AuthoredSoundsAreWellFormed) {
    AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(assets.Resolve("audio"))) {
        if (e.path().extension() != ".json") continue;
        ++count;
        SynthDescription d = LoadSynthDescription(assets, "audio/" + e.path().filename().string());
        // Comes after loading, so a long sound is still parsed and counted.
        if (d.Length() > 4.5) continue;
        SoundStats st = AnalyseSound(RenderSynth(d));
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_LE(st.peak, 0.95f + 1e-4f);
        EXPECT_GT(st.rms, 0.02f);
        EXPECT_LT(std::fabs(st.dc), 0.01f);
        if (d.loop) {
            EXPECT_LE(st.seamStep, st.maxStep);
        }
    }
    // Without this, an empty or wrong folder would pass with nothing checked.
    EXPECT_GT(count, 20);
}
