#pragma once
// Every message box shown on the simulator's thread (the plugin's included)
// is recorded in the trace with its text and title and closed at once, as if
// the player had pressed OK.
void StartMessageCapture();
void StopMessageCapture();
int CapturedBoxCount();
