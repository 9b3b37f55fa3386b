// Recognising the executable by its signature word, and finding the host's
// root objects at the variant's fixed addresses, in programs that map them
// and in programs that do not.
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/result.h"
#include "unit/telemetry/telemetry_fixture.h"

namespace {

// Runs signature detection and root pointer lookup against a simulated address space. Table cases
// prepare memory, call DetectHostVariant, then compare its result, hostVariant and
// endSceneAddress. The later tests call LookupHostPointers and inspect hostPointers. Lookup reads
// the addresses belonging to hostVariant, which the fixture sets to VariantOne, so a test that
// skips detection must set hostVariant itself to use the other variant.
struct DetectCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must stay without captures.
    void (*prepare)();
    int32_t result;
    HostVariant variant;
    uint32_t endScene;
};

const DetectCase kDetectCases[] = {
    {"first executable", [] { hm::PutSignature(VariantOne); }, 0, VariantOne, 0x40E890},
    {"second executable", [] { hm::PutSignature(VariantZero); }, 0, VariantZero, 0x40BBE0},
    {"both words: the first test wins",
     [] {
         // The two words live at different addresses, so both can be present at once and only the
         // order of the tests decides the answer.
         hm::PutSignature(VariantZero);
         hm::PutSignature(VariantOne);
     },
     0, VariantOne, 0x40E890},
    {"a program that maps neither address", [] {}, E_FAIL, VariantZero, 0xDEAD},
    {"mapped, other code there",
     [] {
         hm::Map(0x47379D, 4);
         hm::Map(0x4756CF, 4);
         // Both words here are one off in the lowest byte from those detection accepts (7EAC48A2
         // against 7EAC48A3), so a comparison that ignored that byte would show.
         hm::WriteWord(0x47379D, 0x7EAC48A2);
         hm::WriteWord(0x4756CF, 0x7ECD88A4);
     },
     E_FAIL, VariantZero, 0xDEAD},
    {"each word at the other's address",
     [] {
         hm::Map(0x47379D, 4);
         hm::Map(0x4756CF, 4);
         // Both accepted words are present but swapped, so a match must tie each word to its own
         // address.
         hm::WriteWord(0x47379D, 0x7ECD88A3);
         hm::WriteWord(0x4756CF, 0x7EAC48A3);
     },
     E_FAIL, VariantZero, 0xDEAD},
    {"only the signature's first bytes mapped", [] { hm::Map(0x47379D, 2); }, E_FAIL, VariantZero, 0xDEAD},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DetectCase. Without it a failure prints the raw bytes of the struct.
void PrintTo(const DetectCase& c, std::ostream* out) { *out << c.name; }

class DetectHostVariantTest : public TelemetryTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectHostVariantTest, RecognisesTheExecutableOrChangesNothing) {
    const DetectCase& c = GetParam();
    // A failed detection must leave these as they were.
    hostVariant = VariantZero;
    // Neither variant's address, so any write during a failed detection shows.
    endSceneAddress = 0xDEAD;
    c.prepare();
    EXPECT_EQ(DetectHostVariant(), c.result);
    EXPECT_EQ(hostVariant, c.variant);
    EXPECT_EQ(endSceneAddress, c.endScene);
}

INSTANTIATE_TEST_SUITE_P(Signatures, DetectHostVariantTest, ::testing::ValuesIn(kDetectCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique. "both words: the first" becomes
                             // "both_words__the_first", so two case names that differ only in
                             // punctuation would collide.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(TelemetryTest, EachVariantLooksUpItsOwnFixedPointers) {
    for (HostVariant variant : {VariantOne, VariantZero}) {
        SCOPED_TRACE(variant);
        // Without this the first pass's VariantOne word would still be mapped and would win over
        // VariantZero in the second pass.
        hm::Reset();
        // Both passes expect the same numbers, so leftovers from the first would hide a failed
        // second lookup.
        hostPointers = {};
        hm::PutSignature(variant);
        // The fallback 0x2222 is filled as well, so reading 0x1111 below shows that the first
        // pointer is preferred.
        hm::PutFixedPointers(variant, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555);
        ASSERT_EQ(DetectHostVariant(), 0);
        EXPECT_EQ(endSceneAddress, hm::GameAddressesOf(variant).endScene);
        ASSERT_EQ(LookupHostPointers(), 0);
        EXPECT_EQ(hostPointers.gameObject, 0x1111u);
        EXPECT_EQ(hostPointers.stageObject, 0x3333u);
        EXPECT_EQ(hostPointers.physicsObject, 0x4444u);
        EXPECT_EQ(hostPointers.carInfoObject, 0x5555u);
    }
}

TEST_F(TelemetryTest, AnEmptyFirstChoiceFallsBackToTheSecondGameObjectPointer) {
    hostVariant = VariantZero;
    hm::PutFixedPointers(VariantZero, 0, 0x2222, 0x3333, 0x4444, 0x5555);
    ASSERT_EQ(LookupHostPointers(), 0);
    EXPECT_EQ(hostPointers.gameObject, 0x2222u);
    EXPECT_EQ(hostPointers.carInfoObject, 0x5555u);
}

TEST_F(TelemetryTest, NoGameObjectFailsAfterRefreshingTheStageAndKeepsTheOthers) {
    hm::PutFixedPointers(VariantOne, 0, 0, 0x3333, 0x4444, 0x5555);
    // Old values differ from those in the host, so each field tells whether it was refreshed,
    // zeroed or left alone.
    hostPointers = {0x9991, 0x9992, 0x9993, 0x9994};
    EXPECT_EQ(LookupHostPointers(), E_FAIL);
    EXPECT_EQ(hostPointers.gameObject, 0u);
    EXPECT_EQ(hostPointers.stageObject, 0x3333u);
    EXPECT_EQ(hostPointers.physicsObject, 0x9993u);
    EXPECT_EQ(hostPointers.carInfoObject, 0x9994u);
}

TEST_F(TelemetryTest, LookupInAProgramThatMapsNothingFailsWithoutAFault) {
    hostPointers = {0, 0x9992, 0x9993, 0x9994};
    EXPECT_EQ(LookupHostPointers(), E_FAIL);
    // The old 0x9992 is replaced by the 0 that an unmapped address yields; the fixture's TearDown
    // checks that no unmapped byte was actually read.
    EXPECT_EQ(hostPointers.stageObject, 0u);
    EXPECT_EQ(hostPointers.physicsObject, 0x9993u);
}

TEST_F(TelemetryTest, UnmappedFixedPointersReadAsZero) {
    // Only the game object's words are there; the others read as 0.
    const hm::GameAddresses& at = hm::GameAddressesOf(VariantOne);
    hm::Map(at.gameFirst, 4);
    hm::WriteWord(at.gameFirst, 0x1111);
    hostPointers = {0, 0x9992, 0x9993, 0x9994};
    // Lookup succeeds on the game object alone; the caller has to check the other roots for 0
    // itself.
    EXPECT_EQ(LookupHostPointers(), 0);
    EXPECT_EQ(hostPointers.gameObject, 0x1111u);
    EXPECT_EQ(hostPointers.stageObject, 0u);
    EXPECT_EQ(hostPointers.physicsObject, 0u);
    EXPECT_EQ(hostPointers.carInfoObject, 0u);
}

TEST_F(TelemetryTest, ResetForgetsThePointersAndLeavesTheTelemetry) {
    hostVariant = VariantZero;
    hostPointers = {1, 2, 3, 4};
    telemetry.gameState = 8;
    telemetry.speed = 42.0f;
    ResetHostPointers();
    EXPECT_EQ(hostVariant, VariantOne);
    // The OR is 0 only when all four pointers are 0.
    EXPECT_EQ(hostPointers.gameObject | hostPointers.stageObject | hostPointers.physicsObject |
                  hostPointers.carInfoObject,
              0u);
    EXPECT_EQ(telemetry.gameState, 8);
    EXPECT_EQ(telemetry.speed, 42.0f);
}

}  // namespace
