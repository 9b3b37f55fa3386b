#pragma once
// The range of the host stand-in's image that covers the game's fixed
// addresses: zero-filled, writable, and executable where a test makes it so.

extern char* hostSpaceBase;
extern unsigned hostSpaceSize;
