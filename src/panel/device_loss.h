#pragma once
// What the panel does when the host's device is lost and reset: its D3DX
// objects give up what lives on the device and take it up again.

// Before the device is reset: the font, the line drawers and the sprite let
// go of their device objects, the saved state goes, and nothing is drawn
// until PanelDeviceReset.
void PanelDeviceLost();
// After a successful reset: the objects take the device up again, the
// batched way makes its saved state anew, and drawing goes on. A reset to a
// back buffer of another height lays the panel out again for it, where the
// scale and height follow the screen (FollowScreenHeight).
void PanelDeviceReset();
