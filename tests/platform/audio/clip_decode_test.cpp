// The clip readers: every sample layout the game accepts, and a clear refusal of the rest.
#include <gtest/gtest.h>

#include "platform/audio/clip.hpp"
#include "platform/audio/clip_cache.hpp"
#include "wav_file.hpp"

namespace vw::test {
namespace {

// Feeds file images built in memory to decode_wav() and decode_ogg(), and checks the clip they
// fill in or the reason they give for refusing. Both return a bool and report through the two
// output arguments, so each case starts with a fresh clip and reason. Well-formed files come from
// wav_bytes(); bytes() lets sample data be written as plain integers, and the unusual header is
// put together field by field.
std::vector<std::uint8_t> bytes(std::initializer_list<int> v) {
    std::vector<std::uint8_t> b;
    for (int x : v) b.push_back(std::uint8_t(x));
    return b;
}

TEST(WavDecode, ReadsEachSupportedLayout) {
    struct Case {
        const char* what;
        WavSpec format;
        std::vector<std::uint8_t> data;
        std::vector<std::int16_t> samples;
        double length;
    };
    // Samples are little-endian, so 0x00 0x80 is -32768. 8-bit values become (v - 128) * 256: 255
    // gives 32512 and 129 gives 256. Length counts frames, not samples, so four 8-bit stereo bytes
    // are two frames. In the last case six bytes hold one 4-byte frame, and the two left over are
    // dropped.
    const Case cases[] = {
        {"16-bit mono",
         {8000, 1, 16},
         bytes({0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00}),
         {-32768, 32767, 1},
         3.0 / 8000},
        {"8-bit stereo (unsigned, centred on 128)",
         {8000, 2, 8},
         bytes({0, 255, 128, 129}),
         {-32768, 32512, 0, 256},
         2.0 / 8000},
        {"a partial last frame is dropped",
         {8000, 2, 16},
         bytes({1, 0, 2, 0, 3, 0}),
         {1, 2},
         1.0 / 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip;
        std::string why;
        ASSERT_TRUE(decode_wav(wav_bytes(c.format, c.data), clip, why)) << why;
        EXPECT_EQ(clip.channels, c.format.channels);
        EXPECT_EQ(clip.sample_rate, c.format.rate);
        EXPECT_EQ(clip.samples, c.samples);
        EXPECT_DOUBLE_EQ(clip.length(), c.length);
    }
}

TEST(WavDecode, SkipsUnknownChunksAndReadsExtensibleHeaders) {
    // fmt (extensible, 40 bytes) + an odd-sized LIST chunk with its pad byte + data.
    std::vector<std::uint8_t> b;
    put_tag(b, "RIFF");
    // The RIFF size is left at 0, so the reader has to find its way by the chunk sizes alone.
    put32(b, 0);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    // 16 bytes of basic format, 2 for the extension size and 22 of extension.
    put32(b, 40);
    // The extensible tag; the real format is the sub-format further down, which the reader must
    // look up before it can accept the file as PCM.
    put16(b, 0xFFFE);
    put16(b, 1);
    put32(b, 11025);
    put32(b, 22050);
    put16(b, 2);
    put16(b, 16);
    put16(b, 22);  // extension size
    put16(b, 16);  // valid bits
    put32(b, 4);   // channel mask
    put16(b, 1);   // sub-format: PCM (then 14 bytes of GUID tail)
    b.insert(b.end(), 14, 0);
    put_tag(b, "LIST");
    // The size leaves out the pad byte. A reader that moved on by 3 instead of 4 would land on the
    // pad and miss the data chunk.
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    put_tag(b, "data");
    put32(b, 4);
    put16(b, 100);
    put16(b, 0xFF9C);  // -100
    AudioClip clip;
    std::string why;
    ASSERT_TRUE(decode_wav(b, clip, why)) << why;
    EXPECT_EQ(clip.sample_rate, 11025);
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{100, -100}));
}

TEST(WavDecode, RefusesWhatItCannotPlayWithAReason) {
    auto header_only = wav_bytes({}, {});
    // With no samples, the last 8 bytes are exactly the data chunk's tag and size.
    header_only.resize(header_only.size() - 8);  // drop the data chunk
    struct Case {
        std::vector<std::uint8_t> file;
        const char* reason;
    };
    // Reasons are compared word for word. The format 3 case also has 32-bit samples, so it fixes
    // the order of the checks: the format is reported before the sample size.
    const Case cases[] = {
        {bytes({'R', 'I', 'F', 'F'}), "not a RIFF/WAVE file"},
        {std::vector<std::uint8_t>(64, 0), "not a RIFF/WAVE file"},
        {wav_bytes({22050, 1, 24}, bytes({0, 0, 0})), "24-bit samples are not supported (8 or 16)"},
        {wav_bytes({22050, 3, 16}, {}), "3 channels are not supported (1 or 2)"},
        {wav_bytes({22050, 1, 32, 3}, {}), "format 3 is not PCM"},
        {wav_bytes({0, 1, 16}, {}), "sample rate 0 is out of range"},
        {header_only, "no data chunk"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string why;
        EXPECT_FALSE(decode_wav(c.file, clip, why));
        EXPECT_EQ(why, c.reason);
    }
}

TEST(WavDecode, SurvivesEveryTruncation) {
    // A file cut short anywhere is refused or read in part, never read past its end.
    std::vector<std::uint8_t> whole = sine_wav(0.01);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + n);
        AudioClip clip;
        std::string why;
        // Either outcome is fine, depending on where the cut falls. When the file is accepted, its
        // 2-byte samples cannot take up more than the n bytes given.
        if (decode_wav(cut, clip, why)) {
            EXPECT_LE(clip.samples.size() * 2, n);
        }
    }
}

TEST(OggDecode, RefusesWhatIsNotVorbis) {
    AudioClip clip;
    std::string why;
    // A perfectly good WAV file, so it is the container that is refused, not damaged data.
    EXPECT_FALSE(decode_ogg(sine_wav(0.1), clip, why));
    EXPECT_EQ(why, "not a readable Ogg Vorbis stream");
    EXPECT_FALSE(decode_ogg({}, clip, why));
}

TEST(ClipName, IsTheFileStem) {
    EXPECT_EQ(clip_name("audio/low_battery"), "low_battery");
    // Both the folders and the extension go, and a bare name comes back unchanged.
    EXPECT_EQ(clip_name("audio/music/track_1.ogg"), "track_1");
    EXPECT_EQ(clip_name("coin"), "coin");
}

}  // namespace
}  // namespace vw::test
