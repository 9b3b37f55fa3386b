// The game's side as the plugin's other hosted tests have it: its services,
// its executable image and its device. Compiled here from their sources, as
// this scenario needs a process of its own: the library it unloads stays in
// memory until the process ends.
#include "hosted/plugin/host_image.cpp"
#include "hosted/plugin/raw_host.cpp"
#include "hosted/plugin/scene.cpp"
