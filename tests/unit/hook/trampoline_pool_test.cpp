// The trampoline pool over the code-memory double: slots cut from shared
// pages, the record beside each, and pages given back once empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "hook/trampoline_pool.h"
#include "platform/memory.h"
#include "support/memory_double.h"

namespace {

class TrampolinePool : public testing::Test {
protected:
    void SetUp() override { memory_double::Reset(); }
    void TearDown() override {
        for (void* slot : taken) GiveBackTrampolineSlot(slot);
        EXPECT_EQ(TrampolineSlotsInUse(), 0u);
        EXPECT_EQ(memory_double::livePages, 0);
    }
    void* Take(void* entry, uint32_t length) {
        void* slot = TakeTrampolineSlot(entry, length);
        if (slot) taken.push_back(slot);
        return slot;
    }
    void GiveBack(void* slot) {
        GiveBackTrampolineSlot(slot);
        taken.erase(std::find(taken.begin(), taken.end(), slot));
    }
    std::vector<void*> taken;
};

uint8_t entries[64];

TEST_F(TrampolinePool, SlotsShareAPageAndKeepTheirRecords) {
    constexpr uint32_t perPage = CodePageSize / TrampolineSlotSize;
    for (uint32_t i = 0; i < perPage + 1; ++i) ASSERT_NE(Take(entries + i, 5 + i % 3), nullptr) << i;
    EXPECT_EQ(memory_double::livePages, 2);
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (uint32_t i = 0; i < taken.size(); ++i) {
        TrampolineRecord record = {};
        ASSERT_TRUE(FindTrampolineSlot(taken[i], &record));
        EXPECT_EQ(record.entry, entries + i);
        EXPECT_EQ(record.savedLength, 5 + i % 3);
        EXPECT_EQ(static_cast<uint8_t*>(taken[i])[0], 0xCC) << "a fresh slot holds INT3";
    }

    // A freed slot holds INT3 and no record; the last slot of a page takes
    // the page with it.
    uint8_t* freed = static_cast<uint8_t*>(taken[1]);
    freed[0] = 0x90;
    GiveBack(freed);
    EXPECT_EQ(freed[0], 0xCC);
    TrampolineRecord record = {};
    EXPECT_FALSE(FindTrampolineSlot(freed, &record));
    void* last = taken.back();
    GiveBack(last);
    EXPECT_EQ(memory_double::livePages, 1);
}

TEST_F(TrampolinePool, OnlySlotsHandedOutHaveRecords) {
    uint8_t* slot = static_cast<uint8_t*>(Take(entries, 6));
    ASSERT_NE(slot, nullptr);
    TrampolineRecord record = {};
    record.entry = entries + 9;
    record.savedLength = 99;
    EXPECT_FALSE(FindTrampolineSlot(nullptr, &record));
    EXPECT_FALSE(FindTrampolineSlot(slot + 1, &record));
    EXPECT_FALSE(FindTrampolineSlot(slot + TrampolineSlotSize, &record));  // the free slot behind it
    EXPECT_FALSE(FindTrampolineSlot(entries, &record));
    EXPECT_EQ(record.savedLength, 99u) << "untouched";
    GiveBackTrampolineSlot(slot + 1);  // not a slot: ignored
    GiveBackTrampolineSlot(nullptr);
    EXPECT_EQ(TrampolineSlotsInUse(), 1u);
}

TEST_F(TrampolinePool, FullPoolAndRefusedPagesGiveNothing) {
    memory_double::allocationSucceeds = false;
    EXPECT_EQ(Take(entries, 5), nullptr);
    memory_double::allocationSucceeds = true;
    // Every page the double has, full.
    while (Take(entries, 5)) {
    }
    EXPECT_EQ(memory_double::livePages, static_cast<int>(memory_double::PageCount));
    EXPECT_EQ(TrampolineSlotsInUse(), taken.size());
}

}  // namespace
