#pragma once
// A fresh panel for every test: no drawing objects, empty slots, the default
// settings, no host in the simulated address space, and every double reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "support/graphics_double.h"
#include "support/host_memory_double.h"
#include "support/system_double.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"
#include "unit/panel/default_settings.h"

// The host's device is only handed to the creation calls, so any address does.
inline void* const kDevice = reinterpret_cast<void*>(0xD3D90000u);

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The double's objects are gone, so the panel forgets its handles
        // rather than releasing them.
        ResetPanelState();
        graphics_double::Reset();
        system_double::Reset();
        host_memory_double::Reset();
        hostVariant = VariantOne;
        hostPointers = {};
        UseDefaultSettings();
        ResetTestMode();
        telemetry = {};
    }

    void TearDown() override {
        EXPECT_TRUE(graphics_double::misuses.empty()) << graphics_double::misuses[0];
        EXPECT_EQ(host_memory_double::faults, 0u) << "unguarded read at " << host_memory_double::firstFault;
    }

    // The panel laid out on the default settings, with the set-up calls
    // forgotten.
    void InitDefaultPanel() {
        ASSERT_EQ(InitProc(kDevice), 0);
        graphics_double::ClearCalls();
    }
};

inline std::string Box(const PixelBox& b) {
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
           std::to_string(b.bottom) + ")";
}
