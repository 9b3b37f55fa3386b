#pragma once
// A fresh process for every test: nothing mapped in the host's address space,
// no root pointers, cleared telemetry and slots, and the settings the gauge
// values read at plain values (no unit switched, scale 1, gauges 100 long).
#include <gtest/gtest.h>

#include <cstring>

#include "config/settings.h"
#include "panel/gauge_records.h"
#include "support/host_memory_double.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"

namespace hm = host_memory_double;

class TelemetryTest : public ::testing::Test {
protected:
    void SetUp() override {
        hm::Reset();
        hostVariant = VariantOne;
        endSceneAddress = 0;
        hostPointers = {};
        telemetry = {};
        std::memset(GaugeSlots, 0, sizeof GaugeSlots);
        settings = Settings{};
        settings.MorvelScale = 1.0f;
        settings.GaugeLength = 100.0f;
        settings.MaxWaterTemperature = 50.0f;
        ResetTestMode();
    }

    // Whatever else a test did, the plugin never read an unmapped byte.
    void TearDown() override { EXPECT_EQ(hm::faults, 0u) << "unguarded read at 0x" << std::hex << hm::firstFault; }
};
