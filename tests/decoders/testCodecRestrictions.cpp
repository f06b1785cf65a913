// The size restrictions of video encoders, found by probing.
#include "uCodecChoice.h"
#include "uCodecRestrictions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <map>
#include <mutex>

namespace {

using Lines = std::vector<std::string>;

TEST(CodecRestrictions, ProbesFindStepsDepthsAndUnknowns)
{
    // 24 bits only, any height, widths that are multiples of 4.
    EXPECT_EQ(ProbeRestrictions([](int32_t w, int32_t, int32_t d) { return d == 24 && w % 4 == 0; }),
              (Lines{"Width must be a multiple of 4", "Valid depths: 24"}));
    // Every depth and height, only the widths 160 and 320.
    EXPECT_EQ(ProbeRestrictions([](int32_t w, int32_t, int32_t) { return w == 160 || w == 320; }),
              (Lines{"Width: unknown (160x120 worked)", "No known restrictions"}));
    // Anything at all.
    EXPECT_EQ(ProbeRestrictions([](int32_t, int32_t, int32_t) { return true; }), (Lines{"No known restrictions"}));
    // Macroblocks of 16 x 16, from 16 and 32 bits.
    EXPECT_EQ(ProbeRestrictions([](int32_t w, int32_t h, int32_t d) { return w % 16 == 0 && h % 16 == 0 && d >= 16 && d != 24; }),
              (Lines{"Width must be a multiple of 16", "Height must be a multiple of 16", "Valid depths: 16 32"}));
    // Only one size: 352 x 288 (the first probe that passes), nothing near it.
    EXPECT_EQ(ProbeRestrictions([](int32_t w, int32_t h, int32_t) { return w == 352 && h == 288; }),
              (Lines{"Width: unknown (352x288 worked)", "Height: unknown (352x288 worked)", "No known restrictions"}));
    EXPECT_EQ(ProbeRestrictions([](int32_t, int32_t, int32_t) { return false; }),
              (Lines{"Couldn't find compatible format.", "Possible reasons:", "*  Codec may only support YUV",
                     "*  Codec may be locked", "*  Codec may be decompression-only"}));
}

TEST(CodecRestrictions, RealEncodersAnswer)
{
    // H.261 takes two picture sizes only; MPEG-4 part 2 wants even sizes.
    if (FindVideoCodec(ListVideoCodecs(), "h261")) {
        EXPECT_EQ(ProbeRestrictions(EncoderFormatQuery("h261"))[0], "Width: unknown (176x144 worked)");
    }
    EXPECT_EQ(ProbeRestrictions(EncoderFormatQuery("no-such-encoder"))[0], "Couldn't find compatible format.");
}

// Every encoder opened by the probes is torn down again, whatever it is:
// SVT-AV1, given no picture, used to wait in its teardown for ever.
TEST(CodecRestrictions, EveryListedEncoderIsProbedToTheEnd)
{
    std::mutex mutex;
    std::string probing;
    std::map<std::string, Lines> answers;
    auto probes = std::async(std::launch::async, [&] {
        for (const TVideoCodecEntry &entry : ListVideoCodecs()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                probing = entry.Name;
            }
            answers[entry.Name] = ProbeRestrictions(EncoderFormatQuery(entry.Name));
        }
    });
    // A hang is told by the encoder's name rather than by a run that never
    // ends; the bound is far beyond what the probes take.
    if (probes.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        std::lock_guard<std::mutex> lock(mutex);
        std::cerr << "probing the encoder " << probing << " never ended\n";
        std::_Exit(1);
    }
    probes.get();
    ASSERT_GT(answers.size(), 1u);
    for (const auto &[name, lines] : answers)
        EXPECT_FALSE(lines.empty()) << name;
    if (answers.count("libsvtav1")) {
        EXPECT_EQ(answers["libsvtav1"], (Lines{"Width must be a multiple of 2", "Height must be a multiple of 2"}));
    }
    EXPECT_EQ(answers["mpeg4"], Lines{"No known restrictions"});
}

} // namespace
