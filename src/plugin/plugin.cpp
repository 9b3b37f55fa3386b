// The plugin object's life as the host sees it, and the two notifications it
// takes no action on.
#include "plugin/plugin.h"

Plugin::Plugin(HostGame* game)
    : host(game),
      cursor(0),
      mapId(InitialMapId),
      carSlot(InitialCarSlot),
      weather(InitialWeather),
      tyre(InitialTyre),
      page(SettingsPage),
      lastSelect(0),
      checkpoint1Time(0.0f),
      checkpoint2Time(0.0f),
      finishTime(0.0f),
      resultTitle() {}

void* Plugin::DeletingDestructor(uint32_t flags) {
    // The host only keeps the address to compare; it is never dereferenced
    // after the object is freed.
    void* address = this;
    host = nullptr;
    if (flags & 1u) delete this;
    return address;
}

const char* Plugin::PluginName() { return "MorvelPlugin"; }

void Plugin::OnHostNotice(int32_t) {}

void Plugin::OnHostReport(int32_t, int32_t, int32_t) {}
